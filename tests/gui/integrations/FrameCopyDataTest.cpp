// The endpoint TUI_FrameCopyData on a real local socket: records of the registered peer are recorded,
// a record whose sender is not the sending process is answered but not applied.

#include "core/integrations/TKV_IPCCaller.h"
#include "gui/integrations/TUI_FrameCopyData.h"
#include "platform/LocalEndpoint.h"
#include "platform/TextCodec.h"
#include "support/TestSupport.h"

#include <QTest>
#include <atomic>
#include <thread>
#include <unistd.h>

class FrameCopyDataTest : public QObject {
    Q_OBJECT

private:
    // Sends from another thread while this one serves the endpoint; the answer's bytes.
    static QByteArray Send(const core::CopyDataRecord& record) {
        std::atomic<bool> done{false};
        std::string reply;
        std::string error;
        std::thread client([&] {
            platform::ExchangeWithLocalEndpoint(core::CopyDataEndpointName(),
                                                core::EncodeCopyDataRecord(record), 4, reply, error);
            done = true;
        });
        bool finished = QTest::qWaitFor([&] { return done.load(); }, 10000);
        client.join();
        return finished ? QByteArray::fromStdString(reply) : QByteArray("timeout");
    }

private slots:
    void initTestCase() {
        // Endpoint names live in the temporary folder: this test has its own.
        static testsupport::TempDir tmp;
        qputenv("TMPDIR", QByteArray::fromStdString(tmp.path()));
        gui::TUI_FrameCopyData::Install();
    }

    void recordsOfTheRegisteredPeerAreRecorded() {
        core::TKV_IPCCaller& caller = core::TKV_IPCCaller::Instance();
        QVERIFY(caller.ReplyWindow() == static_cast<std::int64_t>(::getpid()));
        std::int64_t self = ::getpid();
        caller.RegisterPeer(self);
        QCOMPARE(Send({self, core::ipc_codes::IPC_AnswerLogined, "1"}), QByteArray(4, '\0'));
        QCOMPARE(Send({self, core::ipc_codes::IPC_AnswerLoginID, platform::Utf8ToGbk("李明") + '\0'}),
                 QByteArray(4, '\0'));
        core::TKV_IPCToNimbra* channel = caller.Channel(self);
        QVERIFY(channel);
        QVERIFY(channel->loginedAnswered);
        QVERIFY(channel->logined);
        QCOMPARE(channel->loginId, std::string("李明"));
    }

    void aForgedSenderIsAnsweredButNotApplied() {
        core::TKV_IPCCaller& caller = core::TKV_IPCCaller::Instance();
        std::int64_t self = ::getpid();
        caller.RegisterPeer(self + 1);
        QCOMPARE(Send({self + 1, core::ipc_codes::IPC_AnswerGetVer, "9.9"}), QByteArray(4, '\0'));
        QVERIFY(!caller.Channel(self + 1)->versionAnswered);

        // imcfg claiming to be the registered peer is refused the same way.
        caller.RegisterPeer(self);
        std::atomic<bool> done{false};
        testsupport::CommandResult r;
        std::thread cli([&] {
            r = testsupport::RunImcfg(
                {"ipc", "send", "--code", "0xC2005", "--payload", "9.9", "--sender", std::to_string(self)});
            done = true;
        });
        QVERIFY(QTest::qWaitFor([&] { return done.load(); }, 20000));
        cli.join();
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, std::string("0\n"));
        QVERIFY(!caller.Channel(self)->versionAnswered);
    }
};

QTEST_MAIN(FrameCopyDataTest)
#include "FrameCopyDataTest.moc"
