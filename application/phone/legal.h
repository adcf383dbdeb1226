#pragma once
// The stored privacy consent and the two legal texts in the user's language.
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace brimvale {

class legal {
public:
    legal() = delete;

    static inline const QString consentKey = QStringLiteral("privacyconsent");
    // False until a stored true was read or the user accepted.
    static inline bool privacyConsent = false;

    // When a boolean is stored under the key it becomes the flag and is the answer; else
    // the answer is false and the flag keeps its value. An unreadable store or a value of
    // another type counts as nothing stored (logged), so start-up always goes on.
    static QCoro::Task<bool> loadPrivacyConsent();
    // Sets the flag at once, then stores true; the answer is the store's.
    static QCoro::Task<bool> savePrivacyConsent();

    // "privacypolicy-" / "termsofuse-" + the translation's language code + ".htm".
    static QString privacyPolicyFileName();
    static QString termsOfUseFileName();

    // Read the text of the current language and open it on a web page over the context's
    // navigator. A text that cannot be read fails the task and opens nothing.
    static QCoro::Task<> showPrivacyPolicyPage(QWidget* context);
    static QCoro::Task<> showTermsOfUsePage(QWidget* context);
};

} // namespace brimvale
