#pragma once
// The first page on a phone until the user accepts the privacy terms.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QLabel;

namespace varnhold {
class VqIconButton;
class VqText;
class velqText;
} // namespace varnhold

namespace brimvale {

class privacyconsentpage : public QWidget {
    Q_OBJECT
public:
    // Makes the page that replaces the whole stack once the user has accepted.
    using PageFactory = std::function<QWidget*()>;

    static inline const QString picturePath = QStringLiteral("packages/varnhold/assets/images/privacy1_512x390.png");
    static constexpr int pictureSideRoom = 140;

    explicit privacyconsentpage(PageFactory nextPage, QWidget* parent = nullptr);
    ~privacyconsentpage() override;

    // The picture's width for a screen of that width: the width less 140, never below 0.
    static int pictureWidth(int screenWidth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void accept();
    void placePicture();

    PageFactory m_nextPage;
    QPixmap m_pixmap;
    // Parts, named for tests: title, picture, termsOfUse, privacyPolicy, content, accept.
    varnhold::velqText* m_title = nullptr;
    QLabel* m_picture = nullptr;
    varnhold::VqIconButton* m_termsButton = nullptr;
    varnhold::VqIconButton* m_privacyButton = nullptr;
    varnhold::VqText* m_content = nullptr;
    varnhold::VqIconButton* m_acceptButton = nullptr;
};

} // namespace brimvale
