// The embedded web pages on the real widget, against a small web server on loopback.

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "core/config/IniFile.h"
#include "core/config/ServerConfig.h"
#include "core/integrations/WebLinks.h"
#include "gui/integrations/TFrmWebPage.h"
#include "gui/integrations/WebEngineSetup.h"
#include "support/DbTestSupport.h"
#include "support/FakeRootUi.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

// Answers every GET with a small page and remembers the request lines.
class LoopbackWebServer : public QObject {
public:
    // Listening on port 0 lets the system pick a free loopback port, which port() then reports for
    // the URL template.
    LoopbackWebServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // The loop drains every queued connection, since several can arrive before one
            // newConnection signal is handled.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Bytes gather per socket until the blank line that ends the headers; a
                    // partial read returns and waits for more.
                    buffer_[socket] += socket->readAll();
                    QByteArray& data = buffer_[socket];
                    if (!data.contains("\r\n\r\n"))
                        return;
                    // The request line is everything before the first CRLF, e.g. "GET
                    // /smartzorbws/index.php?... HTTP/1.1".
                    QByteArray line = data.left(data.indexOf("\r\n"));
                    // Favicon fetches are not recorded, so the request count matches page
                    // navigations only.
                    if (!line.startsWith("GET /favicon.ico"))
                        requests.append(line);
                    QByteArray body = "<html><body><p id='x'>web admin</p></body></html>";
                    // Content-Length and Connection: close tell the client where the response
                    // ends.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                    // The socket's buffer entry is dropped once answered, so a later socket never
                    // finds stale bytes under the same key.
                    buffer_.remove(socket);
                });
                // Each socket frees itself once the peer has disconnected.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return server_.serverPort(); }
    // Public so the tests can read the request lines; init clears it before each case.
    QList<QByteArray> requests;

private:
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffer_;
};

// Records each tool window the page asks the root UI to open, in call order.
class ToolWindowUi : public testsupport::FakeRootUi {
public:
    void ShowToolWindow(core::ToolWindowId window) override { windows.push_back(window); }
    std::vector<core::ToolWindowId> windows;
};

} // namespace

// The fixture members live across all slots; init and cleanup rebuild the install, database record
// and root around each case.
class WebPageTest : public QObject {
    Q_OBJECT

private slots:
    // Sign-in and guide mode are global state, so they are reset first. The t_user row 9302 is
    // deleted before the insert so a row left by an earlier run cannot make the insert fail.
    void init() {
        web.requests.clear();
        core::ResetSignIn();
        core::SetGuideMode(false);
        install = std::make_unique<testsupport::SampleInstall>();
        testsupport::TestDbServer server = testsupport::TestServer();
        // An empty host means no test database server is available, and init fails.
        QVERIFY(!server.host.empty());
        testsupport::PointDbConfigAt(server);
        root = std::make_unique<core::TIMRoot>(prompter);
        root->AttachUi(&ui);
        root->ConfigureFactories();
        QVERIFY(root->ConnectDirectory());
        root->Directory().Exec().ExecSql("delete from t_user where PID = 9302");
        QVERIFY(root->Directory().Exec().ExecSql("insert into t_user (PID, AccountID, LoginName, Password) "
                                                 "values (9302, 1, 'webadmin', 'secret')"));
        core::CurrentSignIn().adminUserId = "9302";
        std::string templ = "http://127.0.0.1:" + std::to_string(web.port()) + "/smartzorbws/index.php?%s";
        QVERIFY(core::WriteIniValue(core::ImServerCfgPath(), "SmartZorbWs", "NimbraURL", templ));
    }
    void cleanup() {
        // The test user is removed only when the directory can still connect; the root is released
        // before the install it was built on.
        if (root && root->Directory().Connect())
            root->Directory().Exec().ExecSql("delete from t_user where PID = 9302");
        root.reset();
        install.reset();
        core::ResetSignIn();
        core::SetGuideMode(false);
    }

    // The loading panel stays in front until the page has loaded. The expected request line is
    // built by calling SignedQuery with the same login, password, "attrs" and key, so the
    // signature is recomputed rather than fixed.
    void showingThePageNavigatesToTheSignedUrlAndBringsTheBrowserToTheFront() {
        gui::TFrmWebPage page(*root, *core::FindWebPage(core::PageId::WebUserLabel));
        QCOMPARE(page.objectName(), QString("TFrmWebUserLabel"));
        QVERIFY(page.LoadingInFront());
        QCOMPARE(page.LoadingLabel()->text(), QString("正在加载页面信息，请稍后......"));
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.LoadingInFront(), 60000);
        // Exactly one page request reached the server; favicon requests are not counted.
        QCOMPARE(web.requests.size(), 1);
        QByteArray expected = "GET /smartzorbws/index.php?" +
                              QByteArray::fromStdString(
                                  core::SignedQuery("webadmin", "secret", "attrs", core::WebSigningKey())) +
                              " HTTP/1.1";
        QCOMPARE(web.requests.first(), expected);

        // Asked to reload, it navigates again.
        page.Reload();
        // Reload produces a second request and brings the page to the front again.
        QTRY_COMPARE_WITH_TIMEOUT(web.requests.size(), 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!page.LoadingInFront(), 60000);
    }

    // With no administrator id, no record is found: the failure text replaces the loading text,
    // the panel stays in front and the server is never contacted.
    void withoutTheAdministratorsRecordTheFailureTextStays() {
        core::CurrentSignIn().adminUserId = "";
        gui::TFrmWebPage page(*root, *core::FindWebPage(core::PageId::WebPostInterface));
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.LoadingLabel()->text(), QString("数据加载失败，请稍后重试！"), 10000);
        QVERIFY(page.LoadingInFront());
        QVERIFY(web.requests.isEmpty());
    }

    void anUnreachableServerLeavesTheLoadingPanelWithTheFailureText() {
        // Nothing listens on this port, so the connection fails. The template is overwritten only
        // for this case, since init writes it again.
        int closedPort = testsupport::FreeLoopbackPort();
        QVERIFY(core::WriteIniValue(core::ImServerCfgPath(), "SmartZorbWs", "NimbraURL",
                                    "http://127.0.0.1:" + std::to_string(closedPort) + "/?%s"));
        gui::TFrmWebPage page(*root, *core::FindWebPage(core::PageId::WebFileCabinet));
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(page.LoadingLabel()->text(), QString("数据加载失败，请稍后重试！"), 60000);
        QVERIFY(page.LoadingInFront());
    }

    void applicationCentreButtonsOpenTheSmsAndVideoWindows() {
        gui::TFrmWebPage page(*root, *core::FindWebPage(core::PageId::WebAppCentre));
        QTest::mouseClick(page.findChild<QPushButton*>("btnSms"), Qt::LeftButton);
        QTest::mouseClick(page.findChild<QPushButton*>("btnVideo"), Qt::LeftButton);
        // The windows appear in click order: the SMS setup first, then the video conference.
        QCOMPARE(ui.windows, (std::vector<core::ToolWindowId>{core::ToolWindowId::SmsSetup,
                                                              core::ToolWindowId::VideoConference}));
    }

    // The inner block destroys the first page before guide mode is switched on. The stored guide
    // index is read first so it can be written back at the end.
    void organisationGuideBarShowsOnlyInGuideMode() {
        {
            gui::TFrmWebPage page(*root, *core::FindWebPage(core::PageId::WebOrganisation));
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            QVERIFY(!page.findChild<QWidget*>("pnlGuide")->isVisible());
        }
        auto& dir = root->Directory();
        QVERIFY(dir.Exec().Query(dir.Sql().SelectOrgGuide()));
        std::string index = root->Entity().ReadValue(1);
        core::SetGuideMode(true);
        gui::TFrmWebPage page(*root, *core::FindWebPage(core::PageId::WebOrganisation));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QWidget* bar = page.findChild<QWidget*>("pnlGuide");
        QVERIFY(bar->isVisible());
        QTest::mouseClick(bar->findChild<QPushButton*>("btnNext"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        // Clicking Next hides the bar and posts exactly one guide message with the value 3.
        QCOMPARE(ui.posted, (std::vector<std::pair<int, int>>{{core::MSG_GUIDE_PAGE, 3}}));
        // Restores the guide index read earlier, or "2" when the query returned nothing.
        dir.Exec().ExecSql("update t_guidemodule set GuideIndex = " + (index.empty() ? "2" : index) +
                           " where GuideModuleName = 'OrgMgr'");
    }

private:
    // Members are destroyed in reverse order, so root goes first, before the install, the ui it
    // was attached to and the prompter it holds.
    testsupport::ScriptedPrompter prompter;
    ToolWindowUi ui;
    LoopbackWebServer web;
    std::unique_ptr<testsupport::SampleInstall> install;
    std::unique_ptr<core::TIMRoot> root;
};

// The web engine's own code frees some objects through a base of another size; that is not ours to
// report.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

// main is written by hand so PrepareWebEngine runs before the QApplication is constructed.
int main(int argc, char** argv) {
    gui::PrepareWebEngine();
    QApplication app(argc, argv);
    WebPageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WebPageTest.moc"
