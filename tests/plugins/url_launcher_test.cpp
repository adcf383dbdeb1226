// The URL launcher: web and mail addresses are handed over, anything else is refused.
#include "platform/plugins/url_launcher/url_launcher.h"
#include "platform/plugins/url_launcher/url_launcher_plugin.h"
#include "tests/plugins/plugin_fixture.h"

namespace {

using plugintest::HostWindowTest;

// The fixture installs a recording opener, so every address the plugin hands over is kept in
// opened_, and the value the system would return comes from openerAnswer_.
class UrlLauncherTest : public HostWindowTest {
protected:
    void SetUp() override
    {
        OpenHost();
        // Nothing is really opened: the opener only records.
        brimvale::plugins::SetUrlOpener([this](const QUrl& url) {
            opened_ << url.toString();
            return openerAnswer_;
        });
    }
    void TearDown() override
    {
        // An empty opener is put back before teardown. The installed lambda captures this fixture,
        // and no later test may reach it after the fixture is gone.
        brimvale::plugins::SetUrlOpener({});
        HostWindowTest::TearDown();
    }

    brimvale::engine::MethodResponse Launch(const QVariant& address)
    {
        return Call(brimvale::plugins::kUrlLauncherChannel, QStringLiteral("launch"), address);
    }

    // The addresses handed to the opener, in order, as strings.
    QStringList opened_;
    // What the recording opener returns, and so what launch answers for an accepted address.
    bool openerAnswer_ = true;
};

TEST_F(UrlLauncherTest, WebAndMailAddressesAreOpened)
{
    // Accepted: an upper-case scheme, a percent-encoded subject, several recipients, and a body
    // holding an encoded CR LF. The line-break rule further down applies to the subject and the
    // address, not to the body.
    for (const char* address : {"https://www.example.org/legal?lang=fr", "http://example.org", "HTTPS://EXAMPLE.ORG/",
                                "mailto:contact@example.org?subject=Int%C3%A9r%C3%AAts", "mailto:contact@example.org",
                                "mailto:a@example.org,b@example.org?subject=Bilan&body=Ligne%201%0D%0ALigne%202"}) {
        SCOPED_TRACE(address);
        opened_.clear();
        const auto answer = Launch(QString::fromUtf8(address));
        ASSERT_TRUE(answer.isSuccess());
        EXPECT_EQ(answer.result, QVariant(true));
        // Each accepted address reaches the opener exactly once.
        EXPECT_EQ(opened_.size(), 1);
    }
    // What the system answers is what the caller gets.
    openerAnswer_ = false;
    EXPECT_EQ(Launch(QStringLiteral("https://example.org")).result, QVariant(false));
}

TEST_F(UrlLauncherTest, FileAndOtherAddressesAreRefusedWithoutOpening)
{
    // Refused: other schemes, no scheme, a scheme with no host, an empty mailto, the empty string,
    // and a host containing a space.
    for (const char* address :
         {"file:///etc/passwd", "file:C:/Windows/System32/calc.exe", "FILE:///tmp/x", "javascript:alert(1)",
          "ftp://example.org/", "smb://server/share", "data:text/html,<b>x</b>", "/usr/bin/xterm", "example.org",
          "http://", "https:///path-only", "mailto:", "", "http://exa mple.org"}) {
        SCOPED_TRACE(address);
        const auto answer = Launch(QString::fromUtf8(address));
        // A refusal is not an error: the call succeeds and answers false.
        ASSERT_TRUE(answer.isSuccess());
        EXPECT_EQ(answer.result, QVariant(false));
    }
    // A valid web address padded to more than 9000 characters is refused for its length alone.
    EXPECT_FALSE(Launch(QStringLiteral("https://example.org/") + QString(9000, u'a')).result.toBool());
    EXPECT_TRUE(opened_.isEmpty());
}

// A mail client may attach a named file to the message, and a line break in a header field
// starts a header of its own (a hidden Bcc:): such mailto addresses are refused.
TEST_F(UrlLauncherTest, MailAddressesThatAttachFilesOrBreakHeadersAreRefused)
{
    // The attach key is caught in any case and even when percent-encoded. Line breaks are caught
    // raw, encoded as CR, LF or CR LF, in the subject, in the address and in a key name.
    for (const char* address : {"mailto:a@example.org?attach=/etc/passwd",
                                "mailto:a@example.org?subject=Bilan&Attachment=file:///home/u/.ssh/id_rsa",
                                "mailto:a@example.org?%61ttach=/etc/passwd", "mailto:a@example.org?ATTACH=C:%5Cboot.ini",
                                "mailto:a@example.org?subject=Bilan%0D%0ABcc:b@example.org",
                                "mailto:a@example.org?subject=Bilan%0ABcc:b@example.org",
                                "mailto:a@example.org?subject=Bilan%0D", "mailto:a@example.org%0ABcc:b@example.org",
                                "mailto:a@example.org?subject=Bilan\r\nBcc:b@example.org",
                                "mailto:a@example.org?x%0Ay=z"}) {
        SCOPED_TRACE(address);
        const auto answer = Launch(QString::fromUtf8(address));
        ASSERT_TRUE(answer.isSuccess());
        EXPECT_EQ(answer.result, QVariant(false));
    }
    EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(UrlLauncherTest, AnAddressThatIsNotTextIsAnError)
{
    // Anything that is not a string is an error rather than a false answer: null, a number, a list
    // holding the address, or a map holding it.
    for (const QVariant& value : {QVariant(), QVariant(qint64(1)), QVariant(QVariantList{QStringLiteral("https://example.org")}),
                                  QVariant(QVariantMap{{QStringLiteral("url"), QStringLiteral("https://example.org")}})}) {
        EXPECT_EQ(Launch(value).errorCode, QStringLiteral("bad-arguments"));
    }
    EXPECT_TRUE(opened_.isEmpty());
}

} // namespace
