// The pure parts of the dialogs, the modal form and the anchored menu: the button-set
// table, the results, the information kinds, the form's sizes and the list's place.
#include "components/custommodalform.h"
#include "components/dialogresults.h"
#include "components/dialogs.h"
#include "components/kitglyphs.h"
#include "components/vqwidgetmenu.h"
#include "core/assetloader.h"
#include "core/translations.h"
#include "tests/support/test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace varnhold;

namespace {

// The shared translation table holds `json` ("{}": no key at all).
class SharedTable {
public:
    // Installs `json` as the only shared table: the translations are reset, the asset reader is
    // swapped for one that hands back the same bytes whatever path is asked, and the common file
    // is loaded through that reader. The reader that was in place is kept so the destructor can
    // put it back.
    explicit SharedTable(QByteArray json)
    {
        // Resetting first means a table loaded by an earlier test cannot leak into this one.
        lingua().resetForTests();
        // The lambda captures `json` by value, so the bytes stay valid for as long as this reader
        // is installed.
        m_previous = AssetLoader::setReader([json](const QString&) -> QCoro::Task<QByteArray> { co_return QByteArray(json); });
        // The load runs through testsupport::runTask inside the constructor, so the test body sees
        // the table read from the reader installed on the line above.
        testsupport::runTask(lingua().loadCommonFile());
    }
    // Undoes the constructor: the earlier reader is restored first, then the translations are
    // reset so the next test starts without this table.
    ~SharedTable()
    {
        AssetLoader::setReader(m_previous);
        lingua().resetForTests();
    }

private:
    AssetLoader::Reader m_previous;
};

// Renders a button set as "key/label/result" cells joined by " | ", in the order dialogButtonCells
// returns them. For example, okcancel with no table gives "cancel/Annuler/cancel | ok/Ok/ok", and
// the empty set gives an empty string.
QString cellsText(dialogButtons set)
{
    QStringList cells;
    // The label is read through label() on each call, which is what lets the second test see a
    // changed table.
    for (const DialogButtonCell& cell : dialogButtonCells(set))
        cells << QString::fromUtf8(cell.key) + u'/' + cell.label() + u'/' + enumValueName(cell.result);
    return cells.join(QStringLiteral(" | "));
}

} // namespace

// The expected cells are listed left to right for every set, with the French defaults that apply
// when the table holds no key.
TEST(DialogButtonSets, EverySetsCellsLeftToRightWithTheFrenchDefaults)
{
    SharedTable none("{}");
    const struct {
        dialogButtons set;
        const char* cells;
    } cases[] = {
        {dialogButtons::none, ""},
        {dialogButtons::close, "close/Fermer/close"},
        {dialogButtons::ok, "ok/Ok/ok"},
        {dialogButtons::okcancel, "cancel/Annuler/cancel | ok/Ok/ok"},
        {dialogButtons::addclose, "add/Ajouter/add | close/Fermer/close"},
        {dialogButtons::yesno, "no/Non/no | yes/Oui/yes"},
        {dialogButtons::yesnocancel, "cancel/Annuler/cancel | no/Non/no | yes/Oui/yes"},
        {dialogButtons::validatecancel, "cancel/Annuler/cancel | validate/Valider/validate"},
        {dialogButtons::confirmcancel, "cancel/Annuler/cancel | confirm/Confirmer/confirm"},
        {dialogButtons::selectcancel, "cancel/Annuler/cancel | words.select/Sélectionner/select"},
        {dialogButtons::renewcancel, "cancel/Annuler/cancel | renew/Recommencer/renew"},
        {dialogButtons::backcancel, "cancel/Annuler/cancel | back/Retour/back"},
        {dialogButtons::confirmrenewcancel, "cancel/Annuler/cancel | renew/Recommencer/renew | confirm/Confirmer/confirm"},
        {dialogButtons::confirmbackcancel, "cancel/Annuler/cancel | back/Retour/back | confirm/Confirmer/confirm"},
        {dialogButtons::validaterenewcancel, "cancel/Annuler/cancel | renew/Recommencer/renew | validate/Valider/validate"},
        {dialogButtons::validatebackcancel, "cancel/Annuler/cancel | back/Retour/back | validate/Valider/validate"},
    };
    // This count check stops the test when a value is added to dialogButtons without a matching
    // row here.
    ASSERT_EQ(std::size(cases), EnumInfo<dialogButtons>::values.size());
    // Each set is checked three ways: its cells, the name of the modal form's twin with the same
    // integer value, and the round trip back through toDialogButtons.
    for (const auto& c : cases) {
        EXPECT_EQ(cellsText(c.set), QString::fromUtf8(c.cells)) << enumText(c.set).toStdString();
        // The modal form's twin names the same set.
        EXPECT_EQ(enumValueName(ModalFormActionButtons(int(c.set))), enumValueName(c.set));
        // Addresses are compared, not contents, so the round trip must land on the very same cells
        // table and not on an equal copy.
        EXPECT_EQ(&dialogButtonCells(toDialogButtons(ModalFormActionButtons(int(c.set)))), &dialogButtonCells(c.set));
    }
}

// Keys can sit at the top level ("cancel") or be nested and reached by a dotted key
// ("words.select" reads words → select).
TEST(DialogButtonSets, LabelsFollowTheSharedTableAtEachLookUp)
{
    SharedTable english(R"({"cancel": "Cancel", "words": {"select": "Select"}})");
    EXPECT_EQ(cellsText(dialogButtons::selectcancel), "cancel/Cancel/cancel | words.select/Select/select");
    // "ok" is missing from this table, so its cell keeps the built-in "Ok".
    EXPECT_EQ(cellsText(dialogButtons::ok), "ok/Ok/ok") << "a key the table lacks keeps its default";
}

// The loop casts each index to dialogResults, so the values are taken to run from 0 without gaps.
// ok() must be true only for the five confirming names, and the modal form's result reached
// through toModalFormResult must give the same answer.
TEST(DialogReturns, OkOnlyForTheConfirmingResultsAndTheTextForms)
{
    const QStringList okOnes{"yes", "ok", "validate", "confirm", "select"};
    for (std::size_t i = 0; i < EnumInfo<dialogResults>::values.size(); ++i) {
        const auto result = dialogResults(i);
        const bool expected = okOnes.contains(enumValueName(result));
        EXPECT_EQ(dialogReturn{.result = result}.ok(), expected) << enumText(result).toStdString();
        EXPECT_EQ(ModalFormReturn{.result = toModalFormResult(result)}.ok(), expected);
    }
    // A default-built return is a close with visibility on, no check options and no text. toString
    // lists every field followed by "; ", and ModalFormReturn adds its id, which defaults to -1.
    const dialogReturn dismissed{};
    EXPECT_EQ(dismissed.result, dialogResults::close);
    EXPECT_FALSE(dismissed.ok());
    EXPECT_EQ(dismissed.toString(), "result=dialogResults.close; visibility=true; checkOptions=[]; text=; ");
    EXPECT_EQ((ModalFormReturn{.result = ModalFormActionResults::ok}).toString(),
              "result=ModalFormActionResults.ok; visibility=true; checkOptions=[]; text=; id=-1; ");
}

// For each kind of information, the look built with an empty title and message must match the row
// exactly. With "Titre" and "Message" given, takesGiven decides whether the caller's texts replace
// the defaults: nowifi takes them, while nointernet keeps its own.
TEST(DialogInformations, EveryKindsIconTitleAndMessage)
{
    SharedTable none("{}");
    // Every kind except information shares this red.
    const QRgb red = 0xFFF44336;
    const struct {
        dialogInformations kind;
        vqIconData icon;
        QRgb color;
        const char* title;   // with the caller's title empty
        const char* message; // with the caller's message empty
        bool takesGiven;     // the caller's non-empty texts win
    } cases[] = {
        {dialogInformations::information, glyphs::information(), 0xFF448AFF, "", "", true},
        {dialogInformations::error, glyphs::cancel(), red, "", "", true},
        {dialogInformations::warning, glyphs::warning(), red, "", "", true},
        {dialogInformations::nointernet, glyphs::networkCheck(), red, "Connexion impossible !!",
         "Vous devez être connecté à internet.", false},
        {dialogInformations::nowifi, glyphs::networkCheck(), red, "Connexion impossible !!", "Vous devez activer le wifi.", true},
        {dialogInformations::cantdownload, glyphs::networkCheck(), red, "Téléchargement impossible !!",
         "Vous devez activer le wifi ou les données mobiles.", false},
        {dialogInformations::cantdownloadhelp, glyphs::networkCheck(), red, "Téléchargement impossible !!",
         "Vous devez activer le wifi ou les données mobiles pour pouvoir télécharger la documentation de l'application.",
         false},
        {dialogInformations::nocameraautorization, glyphs::warning(), red, "Utilisation impossible !!",
         "Vous avez refusé la permission d'utiliser l'appareil photo.", false},
        {dialogInformations::nostoragepermission, glyphs::warning(), red, "Enregistrement impossible !!",
         "Vous ne disposez pas de permission pour enregistrer des données sur le stockage externe.", false},
        {dialogInformations::serviceunavailable, glyphs::ban(), red, "Service indiponible !!",
         "Ce service est actuellement indiponible.", false},
    };
    ASSERT_EQ(std::size(cases), EnumInfo<dialogInformations>::values.size());
    for (const auto& c : cases) {
        const std::string name = enumText(c.kind).toStdString();
        // Empty texts show what the kind falls back to; for the first three kinds that is an empty
        // title and message.
        const DialogInformationLook empty = dialogInformationFor(c.kind, {}, {});
        EXPECT_EQ(empty, (DialogInformationLook{c.icon, c.color, QString::fromUtf8(c.title), QString::fromUtf8(c.message)}))
            << name;
        const DialogInformationLook given = dialogInformationFor(c.kind, "Titre", "Message");
        EXPECT_EQ(given.title, c.takesGiven ? QString("Titre") : empty.title) << name;
        EXPECT_EQ(given.messageText, c.takesGiven ? QString("Message") : empty.messageText) << name;
    }
}

// With the "dialog" → "nointernet" keys present, both texts come from the table, and the caller's
// "ignored" texts are dropped.
TEST(DialogInformations, NoInternetTextsComeFromTheSharedTable)
{
    SharedTable table(R"({"dialog": {"nointernet": {"title": "Hors ligne", "message": "Reconnectez-vous."}}})");
    const DialogInformationLook look = dialogInformationFor(dialogInformations::nointernet, "ignored", "ignored");
    EXPECT_EQ(look.title, "Hors ligne");
    EXPECT_EQ(look.messageText, "Reconnectez-vous.");
}

// The expected sizes read as traced below. At scale 1 the panel is 400 and the body is 400 less
// the 15 + 15 side margins, 370. Scale is capped at 1.3, so 1.5 and 2 both give a panel of 520,
// while the body stays capped at 400. At 0.5 the panel is 200 and the body 170. With measures
// {700, 40, 30} the height is 700 − 40 − 30 − 20 = 610. An area of 150 would give 60, so it is
// held at 100.
TEST(ModalFormSizes, ScalesMarginsAndMeasuredAreas)
{
    const QMarginsF formMargin(15, 5, 15, 5);
    const QMarginsF aboutMargin(0, 5, 0, 5);
    // With no measures the height stays at its 600 default. A zero title or button bar also leaves
    // it at 600.
    const ModalFormMeasures none{};
    const struct {
        const char* what;
        double scale;
        QMarginsF margin;
        ModalFormMeasures measured;
        ModalFormSizes sizes;
    } cases[] = {
        {"scale 1: the body fits inside the margins", 1, formMargin, none, {1, 400, 370, 100, 600}},
        {"scale 1 without side margins", 1, aboutMargin, none, {1, 400, 400, 100, 600}},
        {"scale 1.5 is held at 1.3", 1.5, formMargin, none, {1.3, 520, 400, 100, 600}},
        {"scale 2: panel 520, body 400", 2, formMargin, none, {1.3, 520, 400, 100, 600}},
        {"scale 0.5: the panel still holds body and margins", 0.5, formMargin, none, {0.5, 200, 170, 100, 600}},
        {"measured: area less the bars and 20", 1, formMargin, {700, 40, 30}, {1, 400, 370, 100, 610}},
        {"a small area keeps the minimum", 1, formMargin, {150, 40, 30}, {1, 400, 370, 100, 100}},
        {"no title bar: stays 600", 1, formMargin, {700, 0, 30}, {1, 400, 370, 100, 600}},
        {"no button bar: stays 600", 1, formMargin, {700, 40, 0}, {1, 400, 370, 100, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modalFormSizes(c.scale, c.margin, c.measured), c.sizes) << c.what;
}

// Traced from the rows: widths 80, 120 and 100 give 70 plus the widest, 190, and three rows are
// 152 high (an empty list gives one row, 50). Around the anchor (400, 300), "left" ends the menu
// at the anchor (400 − 190 = 210), "center" halves it (305, and 300 − 76 = 224), and "above" ends
// at it (300 − 152 = 148). The results are kept 10 inside the window and padding: 780 is pulled
// back to 800 − 10 − 190 = 600, and the right click at (700, 550) gives y = 600 − 10 − 152 = 438.
TEST(MenuPlacement, PositionsEdgesAndSmallWindows)
{
    const QSizeF window(800, 600);
    const QRectF middle(390, 290, 20, 20); // anchor (400, 300)
    // These label widths are the values the width rule takes its widest from.
    const std::vector<double> three{80, 120, 100};
    const struct {
        const char* what;
        MenuPlacementInput in;
        MenuPlacement out;
    } cases[] = {
        {"three labels: 70 + widest by 152, below right", {three, middle, window, {}, vqMenuPosition::belowright},
         {QRectF(400, 300, 190, 152), false}},
        {"a label wider than 230 gives 300", {{260}, middle, window, {}, vqMenuPosition::belowright},
         {QRectF(400, 300, 300, 50), false}},
        {"an empty list is one row high", {{}, middle, window, {}, vqMenuPosition::belowright},
         {QRectF(400, 300, 70, 50), false}},
        {"belowleft", {three, middle, window, {}, vqMenuPosition::belowleft}, {QRectF(210, 300, 190, 152), false}},
        {"belowcenter", {three, middle, window, {}, vqMenuPosition::belowcenter}, {QRectF(305, 300, 190, 152), false}},
        {"center", {three, middle, window, {}, vqMenuPosition::center}, {QRectF(305, 224, 190, 152), false}},
        {"centerleft", {three, middle, window, {}, vqMenuPosition::centerleft}, {QRectF(210, 224, 190, 152), false}},
        {"centerright", {three, middle, window, {}, vqMenuPosition::centerright}, {QRectF(400, 224, 190, 152), false}},
        {"abovecenter", {three, middle, window, {}, vqMenuPosition::abovecenter}, {QRectF(305, 148, 190, 152), false}},
        {"aboveleft takes both rules", {three, middle, window, {}, vqMenuPosition::aboveleft},
         {QRectF(210, 148, 190, 152), false}},
        {"aboveright", {three, middle, window, {}, vqMenuPosition::aboveright}, {QRectF(400, 148, 190, 152), false}},
        {"the anchor follows the location", {three, middle, window, {}, vqMenuPosition::belowright, vqMenuLocation::topleft},
         {QRectF(390, 290, 190, 152), false}},
        {"belowleft at the left edge stays 10 in", {three, QRectF(0, 100, 40, 40), window, {}, vqMenuPosition::belowleft},
         {QRectF(10, 120, 190, 152), false}},
        {"belowleft at the left edge with padding", {three, QRectF(0, 100, 40, 40), window, {5, 30, 5, 0}, vqMenuPosition::belowleft},
         {QRectF(15, 120, 190, 152), false}},
        {"belowright at the right edge: 10 from it", {three, QRectF(760, 100, 40, 40), window, {}, vqMenuPosition::belowright},
         {QRectF(600, 120, 190, 152), false}},
        {"a right click: its point is the top-left corner",
         {three, QRectF(0, 0, 800, 50), window, {}, vqMenuPosition::belowright, vqMenuLocation::center, QPointF(123, 45)},
         {QRectF(123, 45, 190, 152), false}},
        {"a right click near the bottom right corner",
         {three, QRectF(0, 500, 800, 50), window, {}, vqMenuPosition::belowright, vqMenuLocation::center, QPointF(700, 550)},
         {QRectF(600, 438, 190, 152), false}},
        {"above at the top edge", {three, QRectF(100, 0, 40, 40), window, {}, vqMenuPosition::abovecenter},
         {QRectF(25, 10, 190, 152), false}},
        {"a short window: height cut and scrolling", {three, QRectF(100, 20, 40, 40), QSizeF(800, 120), {}, vqMenuPosition::belowright},
         {QRectF(120, 10, 190, 100), true}},
        {"a short window with padding", {three, QRectF(100, 20, 40, 40), QSizeF(800, 150), {0, 20, 0, 10}, vqMenuPosition::belowright},
         {QRectF(120, 40, 190, 100), true}},
        {"a narrow window: width cut to it less 20", {three, QRectF(50, 100, 40, 40), QSizeF(150, 600), {}, vqMenuPosition::belowright},
         {QRectF(10, 120, 130, 152), false}},
        {"a window narrower than the margins", {three, QRectF(0, 100, 10, 10), QSizeF(15, 600), {}, vqMenuPosition::belowright},
         {QRectF(5, 105, 0, 152), false}},
    };
    // The failure message prints the placement that was actually computed, calling the placement
    // again for each coordinate.
    for (const auto& c : cases)
        EXPECT_EQ(vqMenuPlacement(c.in), c.out) << c.what << ": " << vqMenuPlacement(c.in).rect.x() << ","
                                                << vqMenuPlacement(c.in).rect.y() << " "
                                                << vqMenuPlacement(c.in).rect.width() << "x"
                                                << vqMenuPlacement(c.in).rect.height();
}
