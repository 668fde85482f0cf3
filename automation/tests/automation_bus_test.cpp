// The automation service of the assembled program on a private bus: a
// dbus-daemon of the test's own, the service on one connection and the
// client on another, in this process. Skipped where dbus-daemon is missing.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDialog>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/running_program.h"
#include "automation/automation_service.h"
#include "slots/slot_ops.h"
#include "mainwindow/main_form.h"
#include "platform/strings.h"
#include "platform/widgets/msg_box.h"
#include "reportrun/report_run_wizard.h"
#include "testsupport/qt_app.h"
#include "ui/modal_dialog.h"

namespace {

const QString kService = QString::fromLatin1(automation::kServiceName);
const QString kPath = QString::fromLatin1(automation::kObjectPath);
const QString kInterface = QString::fromLatin1(automation::kInterfaceName);
// The directory comes from QL_SAMPLES_DIR at compile time and has to be absolute: the FileOpen
// test below shows that a relative path is answered with 3 and not opened.
const QString kPairA = QStringLiteral(QL_SAMPLES_DIR "/ql__pair_A_to_B_1550.sor");
const QString kPairB = QStringLiteral(QL_SAMPLES_DIR "/ql__pair_B_to_A_1550.sor");

// The variant has to hold a short, because Qt D-Bus picks the wire type from the stored type:
// short travels as "n", while a plain integer literal would travel as "i" and not match the
// method's 16-bit arguments.
QVariant Int16(short v) { return QVariant::fromValue(v); }

// Runs pending events until the condition holds or a minute passes: the
// limit only ends a test that would wait for ever, so a busy machine, where a
// bus round trip can take seconds, does not fail it.
bool WaitFor(const std::function<bool()>& done) {
    // The condition is tested before each pass of the event loop, so one that already holds
    // returns at once. Tests also call this from inside a timer or a dialog callback, where it
    // runs a nested loop on top of the one already active. The condition may be evaluated many
    // times and so should have no side effects.
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more after the loop, so a condition met during the last pass still counts even
    // though the minute is over.
    return done();
}

// The methods, signals and arguments of one interface of an introspection
// text, one line each, in the order written.
QStringList InterfaceShape(const QString& xml, const QString& name) {
    // The result is a flat list that two texts can be compared by, whatever their white space or
    // attribute order. Nested elements such as annotations get a line too, so a caller that does
    // not want them has to filter them out.
    QStringList shape;
    QXmlStreamReader r(xml);
    bool inside = false;
    while (!r.atEnd()) {
        r.readNext();
        // The flag changes at the start of an interface element and not at its end, so it holds
        // until the next interface begins. It is set before the test below, which is why the
        // interface's own element is the first line of the shape.
        if (r.isStartElement() && r.name() == QLatin1String("interface"))
            inside = r.attributes().value(QLatin1String("name")) == name;
        if (!inside || !r.isStartElement()) continue;
        const auto a = r.attributes();
        // A missing attribute gives an empty string but keeps its separator. A signal element that
        // has just a name therefore ends in two spaces, as in "signal OnExitApplication  ", and an
        // expected line has to be written with them.
        shape << QStringLiteral("%1 %2 %3 %4")
                     .arg(r.name().toString(), a.value(QLatin1String("name")).toString(),
                          a.value(QLatin1String("type")).toString(), a.value(QLatin1String("direction")).toString());
    }
    return shape;
}

// Receives the service's two signals on the client's connection. Q_OBJECT in a source file needs
// the moc output included at the end of that file; without it the slots could not be connected by
// name.
class SignalLog : public QObject {
    Q_OBJECT
public slots:
    // The parameter has to stay a short: Qt D-Bus matches the slot's types against the signal's
    // arguments, and the SLOT() text in SetUp names this signature.
    void Click(short n) { Clicks << n; }
    void Exit() { ++Exits; }

public:
    QList<short> Clicks;
    int Exits = 0;
};

// GoogleTest builds a new fixture for each test, so each one gets its own daemon, program and
// connections, and no test sees an object still owned from an earlier one. Service and client
// share one thread, so whatever waits for an answer has to let the event loop run.
class AutomationBusTest : public ::testing::Test {
protected:
    // The order matters: the daemon's address is needed for both connections, the program has to
    // be started before its automation part can be registered, and the client subscribes last. A
    // skip or a failed assertion here leaves out the test body, but TearDown still runs and so has
    // to cope with a half-finished set-up.
    void SetUp() override {
        testing_qt::EnsureApplication();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(busDir.isValid());
        QFile conf(busDir.filePath(QStringLiteral("bus.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        // The socket lies in the test's own temporary folder, apart from the user's session bus.
        // Owning names has to be allowed explicitly, since dbus-daemon denies it by default and
        // the service could not register. The raised limits let the 64 MiB call of the huge-call
        // test through to the service instead of having the daemon turn it away.
        conf.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                  // The user's session bus passes messages up to the protocol's limit.
                                  "<limit name=\"max_message_size\">1000000000</limit>"
                                  "<limit name=\"max_incoming_bytes\">1000000000</limit>"
                                  "<limit name=\"max_outgoing_bytes\">1000000000</limit></busconfig>")
                       .arg(busDir.path())
                       .toUtf8());
        // Closing flushes the text to disk; the daemon reads the file as soon as it starts.
        conf.close();
        // With --nofork the daemon stays the direct child of this QProcess, so TearDown can end
        // it. --print-address=1 writes the address to file descriptor 1, the standard output that
        // is read below.
        bus.start(daemon, {QStringLiteral("--config-file=") + conf.fileName(), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForStarted());
        ASSERT_TRUE(bus.waitForReadyRead(60000));
        // The address line ends in a newline, which must not become part of the address the
        // connections are opened with.
        address = QString::fromUtf8(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());

        program.Start();
        // Qt keeps connections by name, and a name already in use gives back the existing
        // connection. Different names are what make service and client two separate peers on the
        // bus, and TearDown has to disconnect them so that the next test does not get a connection
        // to a daemon that has gone.
        serviceBus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("svc")));
        ASSERT_TRUE(program.parts->Automation->Register(*serviceBus));
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("client")));
        ASSERT_TRUE(client->isConnected());
        client->connect(kService, kPath, kInterface, QStringLiteral("OnClickSpecialMenu"), &log, SLOT(Click(short)));
        client->connect(kService, kPath, kInterface, QStringLiteral("OnExitApplication"), &log, SLOT(Exit()));
    }

    // The client leaves first and the program stops while the service's connection still exists;
    // the daemon goes last. The pointers are tested because SetUp may have ended before creating
    // them.
    void TearDown() override {
        if (client) QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        program.Stop();
        if (serviceBus) QDBusConnection::disconnectFromBus(QStringLiteral("svc"));
        // After a skip the daemon was not started and its state is NotRunning. Otherwise it gets
        // three seconds to end; the QProcess destructor kills a process that is still running.
        if (bus.state() != QProcess::NotRunning) {
            bus.terminate();
            bus.waitForFinished(3000);
        }
    }

    // A call on a connection, waiting with the event loop running (the
    // service answers in this thread).
    static QDBusMessage CallOn(QDBusConnection& c, const QString& method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        m.setArguments(args);
        // Plain QDBus::Block would stop the event loop that the service needs in order to answer,
        // and the call would end in a timeout. With this mode other pending events are handled
        // during the wait as well, so menus, timers and dialogs can act before the call returns.
        return c.call(m, QDBus::BlockWithGui);
    }
    // Uses the fixture's own client. In the tests below the connection whose call comes first owns
    // the automation object, so a test usually begins with such a call when it needs this client
    // to be the owner.
    QDBusMessage Call(const QString& method, const QVariantList& args = {}) { return CallOn(*client, method, args); }
    // The 16-bit result of a call.
    int Result(const QDBusMessage& m) {
        // An error reply is recorded as a failure with its text, but the test goes on. The -9999
        // returned for a reply without arguments is a value no test here expects, so it cannot be
        // taken for a result code.
        EXPECT_EQ(m.type(), QDBusMessage::ReplyMessage) << m.errorMessage().toStdString();
        return m.arguments().isEmpty() ? -9999 : m.arguments().at(0).toInt();
    }
    int Result(const QString& method, const QVariantList& args = {}) { return Result(Call(method, args)); }

    // The fourteen arguments of SetBothEndMeasureParameter in the order of the call. Tests replace
    // single places by index: 3 is the use of a reference and 5 the list of the two site names.
    // The lists have one entry per site, and a useSiteInfo with one entry instead of two is
    // refused as InvalidArgs. List types are given exactly, since the D-Bus signature follows from
    // them.
    QVariantList Parameters(const QList<short>& useSiteInfo) {
        return {Int16(1),
                Int16(1),
                Int16(0),
                false,
                QVariant::fromValue(useSiteInfo),
                QStringList{QStringLiteral("East"), QStringLiteral("West")},
                QVariant::fromValue(QList<bool>{false, false}),
                QVariant::fromValue(QList<short>{0, 0}),
                false,
                0.0,
                0.0,
                0.0,
                false,
                0.0};
    }

    mainwindow::MainForm& form() { return *program.form; }

    // Members are destroyed in reverse order, so the folder with the daemon's socket and
    // configuration is removed after the process object has gone.
    QTemporaryDir busDir;
    QProcess bus;
    QString address;
    app::RunningProgram program;
    // Held by pointer because the connections can be opened only once the daemon's address is
    // known. An empty pointer tells TearDown that SetUp did not get that far.
    std::unique_ptr<QDBusConnection> serviceBus;
    std::unique_ptr<QDBusConnection> client;
    SignalLog log;
};

TEST_F(AutomationBusTest, IntrospectionEqualsTheInterfaceXml) {
    // Introspection belongs to a standard interface of its own, so the message is built here and
    // not through Call, which fills in the automation interface.
    QDBusMessage m = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusReply<QString> live = client->call(m, QDBus::BlockWithGui);
    ASSERT_TRUE(live.isValid());
    QFile doc(QStringLiteral(QL_SOURCE_DIR "/automation/QL518300C_IF.xml"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    // As the XML has it, without the generator's type annotations.
    QStringList expected = InterfaceShape(QString::fromUtf8(doc.readAll()), kInterface);
    expected.removeIf([](const QString& line) { return line.startsWith(QLatin1String("annotation ")); });
    // Keeps the comparison from passing on two empty lists, as would happen if the interface name
    // were found in neither text. The interface line and the 17 methods counted in a later test
    // already make 18 lines before any signal or argument.
    EXPECT_GT(expected.size(), 18);
    EXPECT_EQ(InterfaceShape(live.value(), kInterface), expected);
    // The program's events are signals only: no client can raise them.
    EXPECT_TRUE(expected.contains(QStringLiteral("signal OnExitApplication  ")));
    EXPECT_FALSE(live.value().contains(QStringLiteral("RaiseEvents")));
    // An unknown method is an error of the bus protocol, not a result code, so the error name is
    // compared and Result is not used.
    EXPECT_EQ(Call(QStringLiteral("RaiseEvents"), {Int16(1), Int16(0)}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    EXPECT_EQ(log.Exits, 0);
}

// While the first client owns the object, every call of another one is
// refused and changes nothing; the owner's sequence goes on to its end.
TEST_F(AutomationBusTest, AnotherClientIsRefusedAndTheOwnersSequenceCompletes) {
    // No answer is prepared, because no message box is expected: the check of Shown() at the end
    // also proves that the other client's Release and its leaving did not bring up the quit
    // question.
    platform::MsgBoxScript script;
    EXPECT_EQ(Result(QStringLiteral("AddSpecialMainMenu"), {QStringLiteral("Client")}), 0);
    EXPECT_EQ(Result(QStringLiteral("SetBothEndMeasureParameter"), Parameters({0, 0})), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureStart")), 0);
    // Kept for comparison, since an accepted FileOpen for index 2 changes this value; the FileOpen
    // test below sees -1 there afterwards.
    const std::int16_t loaded = program.ws->MeasState[2].Loaded;

    QTemporaryDir out;
    const QString intruderSvg = out.filePath(QStringLiteral("intruder.svg"));
    QDBusConnection intruder = QDBusConnection::connectToBus(address, QStringLiteral("intruder"));
    // The arguments have the same form as those of the owner's calls. The error therefore has to
    // be AccessDenied because of who is calling, and not InvalidArgs because of what is sent.
    const std::vector<std::pair<const char*, QVariantList>> calls = {
        {"AddSpecialMainMenu", {QStringLiteral("Intruder")}},
        {"AddSpecialSubMenu", {QStringLiteral("x"), Int16(0)}},
        {"DisableMenu", {}},
        {"EnabledMenu", {}},
        {"DeleteSpecialMenu", {}},
        {"FileOpen", {kPairA, Int16(2)}},
        {"SetBothEndMeasureParameter", Parameters({0, 0})},
        {"BothEndMeasureStart", {}},
        {"BothEndMeasureFileOpen", {kPairA, kPairB}},
        {"BothEndMeasureExecute", {}},
        {"GetBothEndMeasureResult", {Int16(0)}},
        {"GetEventTableResult", {}},
        {"GetWaveFile", {intruderSvg}},
        {"BothEndMeasureEnd", {}},
        {"Release", {}},
    };
    for (const auto& [method, args] : calls)
        EXPECT_EQ(CallOn(intruder, QString::fromLatin1(method), args).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"))
            << method;
    // Leaving the bus is an event for the service too, and the pass of the event loop gives it a
    // chance to arrive before the checks. A client that is not the owner must not release the
    // object by leaving.
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
    QCoreApplication::processEvents();
    EXPECT_EQ(form().Menus().Items().MenuSpecial->title(), QStringLiteral("Client"));
    EXPECT_TRUE(form().Menus().Items().MenuSpecial->menuAction()->isVisible());
    EXPECT_FALSE(program.parts->Automation->Class().MenusHeld());
    EXPECT_EQ(program.ws->MeasState[2].Loaded, loaded);
    EXPECT_FALSE(form().isEnabled());  // the owner's sequence holds the window
    EXPECT_FALSE(QFile::exists(intruderSvg));

    // The sequence goes on from the start made before the refused calls: open the pair, execute,
    // write the picture, end. Had BothEndMeasureEnd or Release been accepted from the other
    // client, these steps would find no running sequence.
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureFileOpen"), {kPairA, kPairB}), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureExecute")), 0);
    const QString svg = out.filePath(QStringLiteral("graph.svg"));
    EXPECT_EQ(Result(QStringLiteral("GetWaveFile"), {svg}), 0);
    EXPECT_TRUE(QSvgRenderer(svg).isValid());
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureEnd")), 0);
    EXPECT_TRUE(form().isEnabled());
    EXPECT_TRUE(script.Shown().empty());
}

TEST_F(AutomationBusTest, SpecialMenuClicksReachTheClient) {
    EXPECT_EQ(Result(QStringLiteral("AddSpecialMainMenu"), {QStringLiteral("Client")}), 0);
    // Numbers outside the menu get the result code 1 and not a bus error: 10 and -1 are refused
    // here, while 3 is accepted below.
    for (short n : {short(10), short(-1)}) {
        EXPECT_EQ(Result(QStringLiteral("AddSpecialSubMenu"), {QStringLiteral("x"), Int16(n)}), 1) << n;
    }
    // Looks through all entries, because a refused number must not end up as text on another entry
    // either, for example by being cut to the nearest one.
    for (QAction* a : form().Menus().Items().MenuSpecialSub) EXPECT_NE(a->text(), QStringLiteral("x"));
    EXPECT_EQ(Result(QStringLiteral("AddSpecialSubMenu"), {QStringLiteral("Third"), Int16(3)}), 0);
    EXPECT_EQ(form().Menus().Items().MenuSpecial->title(), QStringLiteral("Client"));
    EXPECT_TRUE(form().Menus().Items().MenuSpecial->menuAction()->isVisible());
    EXPECT_EQ(form().Menus().Items().MenuSpecialSub[3]->text(), QStringLiteral("Third"));
    // trigger() has the effect of a click. The signal then travels from the service through the
    // daemon to the client's connection, so it can arrive only while events are processed.
    form().Menus().Items().MenuSpecialSub[3]->trigger();
    EXPECT_TRUE(WaitFor([this] { return !log.Clicks.isEmpty(); }));
    // Compares the whole list, so a doubled signal that had arrived by now would fail as well as a
    // wrong number.
    EXPECT_EQ(log.Clicks, QList<short>{3});
    EXPECT_EQ(Result(QStringLiteral("DeleteSpecialMenu")), 0);
    EXPECT_FALSE(form().Menus().Items().MenuSpecial->menuAction()->isVisible());
}

TEST_F(AutomationBusTest, HeldMenusStayDisabledUntilEnabledAgain) {
    // Sets a state by hand that differs from the computed one. If EnabledMenu brought back the
    // states found at DisableMenu, item 3 would stay off and the last check would fail.
    form().Menus().Items().MenuTopItem[3]->setEnabled(false);
    EXPECT_EQ(Result(QStringLiteral("DisableMenu")), 0);
    // Called twice on purpose: a single EnabledMenu has to end the hold, so holding is a state and
    // not a count.
    EXPECT_EQ(Result(QStringLiteral("DisableMenu")), 0);
    // Recomputes the menu states during the hold. The items have to stay disabled, but the
    // computed states have to be remembered for EnabledMenu.
    form().Menus().State().SetMenuState();
    for (QAction* a : form().Menus().Items().MenuTopItem) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(Result(QStringLiteral("EnabledMenu")), 0);
    EXPECT_FALSE(program.parts->Automation->Class().MenusHeld());
    // What comes back is the states the menu state computed meanwhile.
    std::array<bool, 10> restored{};
    for (int i = 0; i < 10; ++i) restored[i] = form().Menus().Items().MenuTopItem[i]->isEnabled();
    // Computing once more with nothing changed gives the reference: if the two arrays are equal,
    // EnabledMenu has restored just what the menu state would set by itself.
    form().Menus().State().SetMenuState();
    std::array<bool, 10> after{};
    for (int i = 0; i < 10; ++i) after[i] = form().Menus().Items().MenuTopItem[i]->isEnabled();
    EXPECT_EQ(restored, after);
    EXPECT_TRUE(restored[3]);
}

TEST_F(AutomationBusTest, FileOpenShowsTheTraceAndRefusesARelativePath) {
    EXPECT_EQ(Result(QStringLiteral("FileOpen"), {QStringLiteral("samples/ql__pair_A_to_B_1550.sor"), Int16(2)}), 3);
    EXPECT_EQ(Result(QStringLiteral("FileOpen"), {kPairA, Int16(2)}), 0);
    // -1 marks the file as loaded here; the test with the running report job checks the same field
    // for the opposite after a refused call.
    EXPECT_EQ(program.ws->MeasState[2].Loaded, -1);
    EXPECT_EQ(program.ws->WaveRec(2).Wavelength, 1550);
    EXPECT_EQ(program.ws->SelState.CurWave[0], 2);  // shown as the current trace
}

TEST_F(AutomationBusTest, FileOpenWhileAReportJobRunsGetsThreeAndReadsNothing) {
    // The cast is to a reference, so a Report part of another type throws and fails the test
    // instead of giving a null pointer.
    reportrun::ReportJob& job = dynamic_cast<reportrun::ReportRunWizard&>(*program.parts->Report).Job;
    QDBusMessage open = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("FileOpen"));
    open.setArguments({kPairA, Int16(2)});
    // Sent without waiting. A blocking call would run the event loop and be answered before the
    // job has started, and the result would then not be the refusal that is tested.
    const QDBusPendingCall pending = client->asyncCall(open);
    // The call arrives at the job's first check point, which passes window
    // events: the timer runs there, waits for the answer and stops the job.
    bool ran = false;
    // A timer of 0 ms fires at the next pass of the event loop, which here happens inside
    // RunReportJob. The flag ran proves that it did, as the expectations within would otherwise be
    // skipped unnoticed.
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_TRUE(job.Running());
        EXPECT_TRUE(WaitFor([&] { return pending.isFinished(); }));
        // Set only after the answer has come, so the call is handled while the job is still
        // running. The job then ends and RunReportJob returns to the test.
        job.Engine.CancelFlag = 1;
    });
    job.RunReportJob();
    EXPECT_TRUE(ran);
    EXPECT_EQ(Result(pending.reply()), 3);
    EXPECT_NE(program.ws->MeasState[2].Loaded, -1);
    EXPECT_NE(program.ws->WaveRec(2).Wavelength, 1550);
}

TEST_F(AutomationBusTest, AReleaseDuringTheReportWizardAsksOnlyAfterItCloses) {
    platform::MsgBoxScript script;
    // No keeps the program running after the quit question, so that the checks that follow and
    // TearDown still have a complete program.
    script.Answer(platform::MsgNo);
    EXPECT_EQ(Result(QStringLiteral("DisableMenu")), 0);  // the client's object
    bool released = false;
    // The callback is given the modal dialogs that Menu_ReportOutput opens. The flag limits the
    // Release call to the first one; further pages are just rejected.
    ui::ModalDialogScript pages([&](QDialog& page) {
        if (!released) {
            released = true;
            const QDBusPendingCall pending = client->asyncCall(
                QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Release")));
            EXPECT_TRUE(WaitFor([&] { return pending.isFinished(); }));
            // Release is answered while the page is still open. The extra passes give a question
            // that is asked too early the time to show up, so the empty list below means
            // something.
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            EXPECT_TRUE(script.Shown().empty());
        }
        page.reject();
    });
    // Returns once the pages have been rejected, so the code after it runs with the wizard closed.
    form().Batch().Menu_ReportOutput();
    ASSERT_TRUE(released);
    EXPECT_TRUE(script.Shown().empty());
    // The question comes from the event loop and not from within the menu call, which is why the
    // list is still empty on the line above and has to be waited for here.
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 1; }));
    EXPECT_EQ(script.Shown()[0].Text, platform::LoadResString(program.ws->LangOffset + 8006));
}

// While the report wizard is open, the calls that would change its settings,
// the job's counts or the menus answer 3 and change nothing; parameters given
// once it has closed reach the report settings only at the sequence's start.
TEST_F(AutomationBusTest, CallsWhileTheReportWizardIsOpenAnswerThreeAndChangeNothing) {
    auto& wizard = dynamic_cast<reportrun::ReportRunWizard&>(*program.parts->Report);
    report::ReportState& st = wizard.State;
    const QString title = form().Menus().Items().MenuSpecial->title();
    const QString siteA = st.ReportSiteSetting(1).SiteAsName;
    // A precondition of the test: if the site were called East from the beginning, the later
    // checks could not tell a changed setting from an untouched one.
    ASSERT_NE(siteA, QStringLiteral("East"));
    // What the open wizard holds.
    std::int32_t direction = 0;
    std::int16_t waves = 0;
    const std::vector<std::pair<const char*, QVariantList>> calls = {
        {"SetBothEndMeasureParameter", Parameters({0, 0})},
        {"AddSpecialMainMenu", {QStringLiteral("Client")}},
        {"AddSpecialSubMenu", {QStringLiteral("Third"), Int16(3)}},
        {"DisableMenu", {}},
        {"EnabledMenu", {}},
        {"DeleteSpecialMenu", {}},
        {"FileOpen", {kPairA, Int16(2)}},
    };
    // Checked twice, while the wizard is open and after it has closed, so that a call merely put
    // off until the closing would be noticed too.
    auto unchanged = [&] {
        EXPECT_EQ(st.ReportSiteSetting(1).SiteAsName, siteA);
        EXPECT_EQ(form().Menus().Items().MenuSpecial->title(), title);
        EXPECT_FALSE(form().Menus().Items().MenuSpecial->menuAction()->isVisible());
        EXPECT_NE(form().Menus().Items().MenuSpecialSub[3]->text(), QStringLiteral("Third"));
        EXPECT_FALSE(program.parts->Automation->Class().MenusHeld());
    };
    bool asked = false;
    ui::ModalDialogScript pages([&](QDialog& page) {
        if (!asked) {
            asked = true;
            // Read once the page is open and not before, because opening the wizard may itself set
            // these values; the comparison is to cover the calls alone.
            direction = st.ReportOutputParam.Direction;
            waves = wizard.Job.ReportWaveNum;
            for (const auto& [method, args] : calls) {
                QDBusMessage m =
                    QDBusMessage::createMethodCall(kService, kPath, kInterface, QString::fromLatin1(method));
                m.setArguments(args);
                // Each call is finished before the next one is sent, so an answer other than 3 can
                // be assigned to its method.
                const QDBusPendingCall pending = client->asyncCall(m);
                EXPECT_TRUE(WaitFor([&] { return pending.isFinished(); })) << method;
                EXPECT_EQ(Result(pending.reply()), 3) << method;
            }
            unchanged();
            EXPECT_EQ(st.ReportOutputParam.Direction, direction);
            EXPECT_EQ(wizard.Job.ReportWaveNum, waves);
        }
        page.reject();
    });
    form().Batch().Menu_ReportOutput();
    ASSERT_TRUE(asked);
    unchanged();

    // The same parameters that were answered with 3 are accepted now. The site name still has its
    // old value after this call and becomes East with BothEndMeasureStart.
    EXPECT_EQ(Result(QStringLiteral("SetBothEndMeasureParameter"), Parameters({0, 0})), 0);
    EXPECT_EQ(st.ReportSiteSetting(1).SiteAsName, siteA);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureStart")), 0);
    EXPECT_EQ(st.ReportSiteSetting(1).SiteAsName, QStringLiteral("East"));
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureEnd")), 0);
}

// A menu title or a site name over 256 characters is refused and changes nothing.
TEST_F(AutomationBusTest, TextsOver256CharactersAreInvalidArgs) {
    // The two lengths stand on either side of the limit: 256 characters are accepted at the end of
    // the test, 257 are refused.
    const QString longest(256, QLatin1Char('t'));
    const QString over(257, QLatin1Char('t'));
    QVariantList parameters = Parameters({0, 0});
    // Only the second name is too long, so the check has to look at the whole list. The valid
    // first name must not make the call pass.
    parameters[5] = QStringList{QStringLiteral("East"), over};
    const std::vector<std::pair<const char*, QVariantList>> refused = {
        {"AddSpecialMainMenu", {over}},
        {"AddSpecialSubMenu", {over, Int16(3)}},
        {"SetBothEndMeasureParameter", parameters},
    };
    for (const auto& [method, args] : refused)
        EXPECT_EQ(Call(QString::fromLatin1(method), args).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"))
            << method;
    EXPECT_FALSE(form().Menus().Items().MenuSpecial->menuAction()->isVisible());
    EXPECT_NE(form().Menus().Items().MenuSpecialSub[3]->text(), over);
    // Starting is what carries accepted parameters over to the report settings. Had the refused
    // ones been stored, the long name would appear at site 2 now; looking before the start would
    // prove nothing.
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureStart")), 0);
    EXPECT_NE(dynamic_cast<reportrun::ReportRunWizard&>(*program.parts->Report).State.ReportSiteSetting(2).SiteAsName,
              over);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureEnd")), 0);

    EXPECT_EQ(Result(QStringLiteral("AddSpecialMainMenu"), {longest}), 0);
    EXPECT_EQ(form().Menus().Items().MenuSpecial->title(), longest);
    EXPECT_EQ(Result(QStringLiteral("AddSpecialSubMenu"), {longest, Int16(3)}), 0);
    EXPECT_EQ(form().Menus().Items().MenuSpecialSub[3]->text(), longest);
}

TEST_F(AutomationBusTest, SequenceWritesAnSvgAndHoldsTheWindowUntilItsEnd) {
    // The list has one entry where two are needed. The types are right, so the refusal comes from
    // the length of the list.
    const QDBusMessage refused = Call(QStringLiteral("SetBothEndMeasureParameter"), Parameters({0}));
    EXPECT_EQ(refused.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));

    // Remembered because the unit has to be the same after the sequence has ended as it was
    // before.
    const std::int16_t unit = program.ws->Units.DistUnit;
    EXPECT_EQ(Result(QStringLiteral("SetBothEndMeasureParameter"), Parameters({0, 0})), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureStart")), 0);
    EXPECT_FALSE(form().isEnabled());
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureFileOpen"), {kPairA, kPairB}), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureExecute")), 0);
    const QDBusMessage r = Call(QStringLiteral("GetBothEndMeasureResult"), {Int16(1)});
    // An assertion and not an expectation: the arguments are read by index below, which is out of
    // range if the reply is an error or too short.
    ASSERT_EQ(Result(r), 0);
    ASSERT_EQ(r.arguments().size(), 14);
    EXPECT_GT(r.arguments().at(2).toInt(), 1);  // EventNum
    // A negative number is a bus error here, unlike in AddSpecialSubMenu, which answers -1 with
    // the result code 1.
    EXPECT_EQ(Call(QStringLiteral("GetBothEndMeasureResult"), {Int16(-1)}).errorName(),
              QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    const QDBusMessage et = Call(QStringLiteral("GetEventTableResult"));
    ASSERT_EQ(Result(et), 0);
    ASSERT_EQ(et.arguments().size(), 22);
    // Qt hands over a received array of this kind as a QDBusArgument that still has to be
    // unpacked, hence qdbus_cast instead of value(). The list has two entries, both 1550.
    EXPECT_EQ(qdbus_cast<QList<short>>(et.arguments().at(6)), (QList<short>{1550, 1550}));

    QTemporaryDir out;
    const QString svg = out.filePath(QStringLiteral("graph.svg"));
    EXPECT_EQ(Result(QStringLiteral("GetWaveFile"), {svg}), 0);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    // The folder "none" does not exist, so the file cannot be written and the result is 1. The
    // unsupported extension below gives 2 instead, which lets a client tell the two cases apart.
    EXPECT_EQ(Result(QStringLiteral("GetWaveFile"), {out.filePath(QStringLiteral("none/graph.svg"))}), 1);
    // The picture is SVG only: another extension has its own result and no file.
    EXPECT_EQ(Result(QStringLiteral("GetWaveFile"), {out.filePath(QStringLiteral("graph.png"))}), 2);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("graph.png"))));
    // Giving a link to another user needs root, so this part is left out for an ordinary user.
    if (::geteuid() == 0) {
        // A link another user (65534) planted in a shared sticky folder is
        // not followed.
        const QString victim = out.filePath(QStringLiteral("victim.svg"));
        QFile theirs(victim);
        ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
        theirs.write("theirs");
        theirs.close();
        ASSERT_TRUE(QDir(out.path()).mkdir(QStringLiteral("shared")));
        // The mode is set separately because the rights given by mkdir depend on the umask. 01777
        // is the mode of a shared temporary folder: writable for all users, with the sticky bit
        // set.
        ASSERT_EQ(::chmod(QFile::encodeName(out.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
        const QString link = out.filePath(QStringLiteral("shared/graph.svg"));
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
        // lchown changes the owner of the link itself; chown would follow it and change the target
        // file.
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        EXPECT_EQ(Result(QStringLiteral("GetWaveFile"), {link}), 1);
        // The result code alone does not show whether the target was touched, so its content is
        // read again.
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
        EXPECT_EQ(theirs.readAll(), QByteArray("theirs"));
    }
    // The refused pictures have not ended the sequence: the window stays disabled until
    // BothEndMeasureEnd.
    EXPECT_FALSE(form().isEnabled());
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureEnd")), 0);
    EXPECT_TRUE(form().isEnabled());
    EXPECT_EQ(program.ws->Units.DistUnit, unit);
}

// Every method of the interface XML is dispatched and replies with the out
// arguments the XML states, in its order; Release is left to its own test.
TEST_F(AutomationBusTest, EveryMethodOfTheXmlRepliesWithItsOutArguments) {
    platform::MsgBoxScript script;
    QFile doc(QStringLiteral(QL_SOURCE_DIR "/automation/QL518300C_IF.xml"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    // Out collects the types of the out arguments one after another and so is the D-Bus signature
    // expected of the reply, for example "nsssnddddddddd" for GetFiberAcceptanceResult.
    struct Method {
        QString Name;
        QVariantList In;
        QString Out;
    };
    QList<Method> methods;
    for (QXmlStreamReader r(&doc); !r.atEnd();) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("method")) {
            // Arguments are added to the method read last. Those met before the first method
            // belong to none and are passed over by the isEmpty tests.
            methods.append({a.value(QLatin1String("name")).toString(), {}, {}});
        } else if (r.name() == QLatin1String("arg") && !methods.isEmpty() &&
                   a.value(QLatin1String("direction")) == QLatin1String("in")) {
            // Each type the interface takes, arrays with elements 0 and 1.
            const QHash<QString, QVariant> values = {
                {QStringLiteral("n"), Int16(0)},
                {QStringLiteral("b"), false},
                {QStringLiteral("d"), 0.0},
                {QStringLiteral("s"), QString()},
                {QStringLiteral("an"), QVariant::fromValue(QList<short>{0, 0})},
                {QStringLiteral("ab"), QVariant::fromValue(QList<bool>{false, false})},
                {QStringLiteral("as"), QStringList{QString(), QString()}},
            };
            const QString type = a.value(QLatin1String("type")).toString();
            // A type missing from the table stops the test here; the lookup would otherwise give
            // an invalid variant, which cannot be sent.
            ASSERT_TRUE(values.contains(type)) << type.toStdString();
            methods.last().In << values.value(type);
        } else if (r.name() == QLatin1String("arg") && !methods.isEmpty()) {
            methods.last().Out += a.value(QLatin1String("type"));
        }
    }
    // Fixes the number of methods, so that a file read in part or an added method does not go by
    // unnoticed.
    ASSERT_EQ(methods.size(), 17);
    // The calls go out in the order of the XML to the same object, so the state one leaves behind
    // is met by the next. Result codes are not checked, since empty names and paths may well be
    // refused: what counts is that the reply has its full signature whatever the result.
    for (const Method& m : methods) {
        if (m.Name == QLatin1String("Release")) continue;
        const QDBusMessage reply = Call(m.Name, m.In);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << m.Name.toStdString() << ": " << reply.errorMessage().toStdString();
        EXPECT_EQ(reply.signature(), m.Out) << m.Name.toStdString();
    }
    EXPECT_TRUE(form().isEnabled());  // the sequence ended by its own call
}

// A sequence with a reference: the reference pair opened, and the fibre
// acceptance figures as the automation class gives them, each in its place.
TEST_F(AutomationBusTest, ReferenceFilesAndFibreAcceptanceResultOverTheBus) {
    QVariantList parameters = Parameters({0, 0});
    // The variant at index 3 is replaced before the parameters are sent, so the sequence is
    // started with a reference.
    parameters[3] = true;                                                                       // blnUseReference
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureReferenceFileOpen"), {kPairA, kPairB}), 2);  // not started
    EXPECT_EQ(Result(QStringLiteral("SetBothEndMeasureParameter"), parameters), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureStart")), 0);
    // The first path is relative, and that alone is enough for a refusal, although the second is
    // valid. The sequence stays open and the next call succeeds.
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureReferenceFileOpen"), {QStringLiteral("a.sor"), kPairB}), 2);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureReferenceFileOpen"), {kPairA, kPairB}), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureFileOpen"), {kPairA, kPairB}), 0);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureExecute")), 0);

    const QDBusMessage r = Call(QStringLiteral("GetFiberAcceptanceResult"));
    ASSERT_EQ(Result(r), 0);
    ASSERT_EQ(r.signature(), QStringLiteral("nsssnddddddddd"));
    automation::FiberAcceptanceResult want;
    // Asks the class directly, past the bus, for the same result. This has to happen before
    // BothEndMeasureEnd, after which the result is 1.
    ASSERT_EQ(program.parts->Automation->Class().GetFiberAcceptanceResult(want), 0);
    const QVariantList got = r.arguments();
    EXPECT_EQ(got.at(1).toString(), want.FiberID);
    EXPECT_EQ(got.at(2).toString(), want.SiteAname);
    EXPECT_EQ(got.at(3).toString(), want.SiteBname);
    EXPECT_EQ(got.at(4).toInt(), want.Wavelength);
    // Listed in the order of the reply: figure 0 is argument 5 and figure 8 is argument 13, the
    // last of the fourteen.
    const double figures[] = {want.LossAvg, want.LossAtoB,  want.LossBtoA,    want.LossAvsDiff, want.AvgLength,
                              want.AvgLoss, want.LossBiAvg, want.LossAvgAtoB, want.LossAvgBtoA};
    // Exact comparison is right here, as D-Bus carries a double in its full 64 bits and nothing is
    // rounded on the way.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got.at(5 + i).toDouble(), figures[i]) << "figure " << i;
    // Figures that tell the places apart: the pair's two directions differ.
    EXPECT_NE(want.LossAtoB, want.LossBtoA);
    EXPECT_EQ(want.Wavelength, 1550);
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureEnd")), 0);
    EXPECT_EQ(Result(QStringLiteral("GetFiberAcceptanceResult")), 1);  // after the end
}

TEST_F(AutomationBusTest, MultiFibreModeRefusesTheSequence) {
    // Both settings are needed before the call: three fibres and the multi-fibre display mode. The
    // count is checked again afterwards, because a refused start must leave the loaded set as it
    // is.
    model::SizeFiberSet(*program.ws, 3);
    program.ws->SelState.DispMode[0] = model::ModeMultiFiber;
    EXPECT_EQ(Result(QStringLiteral("BothEndMeasureStart")), 1);
    EXPECT_EQ(program.ws->FiberCount(), 3);
    EXPECT_TRUE(form().isEnabled());
    // Put back so that the program is stopped in the normal mode.
    program.ws->SelState.DispMode[0] = model::ModeNormal;
}

TEST_F(AutomationBusTest, ReleaseAndTheCreatorLeavingEachAskQuitAndShutDownSignalsExit) {
    platform::MsgBoxScript script;
    // The answers are used up in this order, one for each quit question: Release, the other client
    // leaving, and Release again. Only the third lets the program shut down.
    script.Answer(platform::MsgNo).Answer(platform::MsgNo).Answer(platform::MsgYes);
    const QString quit = platform::LoadResString(program.ws->LangOffset + 8006);

    EXPECT_EQ(Result(QStringLiteral("Release")), 0);
    // Release is answered first and the question follows from the event loop, so the result above
    // says nothing about whether the user will quit.
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 1; }));
    EXPECT_EQ(script.Shown()[0].Text, quit);

    // A new object, created by a client that then leaves the bus.
    {
        QDBusConnection other = QDBusConnection::connectToBus(address, QStringLiteral("other"));
        // The first call of the new client succeeds because Release has freed the object; with an
        // owner still in place it would be AccessDenied.
        EXPECT_EQ(Result(CallOn(other, QStringLiteral("DisableMenu"))), 0);
    }
    // The QDBusConnection variable is just a handle, and the end of the block does not close the
    // connection. Disconnecting by name does, and this is what the service notices as the owner
    // leaving.
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 2; }));
    EXPECT_EQ(script.Shown()[1].Text, quit);

    // Yes: the window shuts down and the client hears the exit.
    EXPECT_EQ(Result(QStringLiteral("Release")), 0);
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 3; }));
    EXPECT_TRUE(WaitFor([this] { return log.Exits == 1; }));
}

// A call of 64 MiB from a client that does not own the object is refused
// like any other, and the service goes on reading: the owner's next call is
// answered.
TEST_F(AutomationBusTest, AHugeCallLeavesTheInterfaceAnswering) {
    EXPECT_EQ(Result(QStringLiteral("DisableMenu")), 0);  // the client's object
    QDBusConnection intruder = QDBusConnection::connectToBus(address, QStringLiteral("intruder"));
    QDBusMessage huge =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("AddSpecialMainMenu"));
    // 64 << 20 is 67,108,864 characters, each one byte in UTF-8. That stays below the 128 MiB that
    // the D-Bus protocol allows for a message, so the call does reach the service.
    huge.setArguments({QString(64 << 20, QLatin1Char('t'))});
    // The timeout of two minutes is longer than the minute WaitFor allows, so a slow transfer is
    // not turned into a timeout error that hides the real answer.
    const QDBusPendingCall refused = intruder.asyncCall(huge, 120000);
    EXPECT_TRUE(WaitFor([&] { return refused.isFinished(); }));
    // The text is also far over 256 characters, yet the error is AccessDenied and not InvalidArgs:
    // the refusal of the caller takes precedence over that of the text.
    EXPECT_EQ(refused.reply().errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));

    QDBusMessage enable = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("EnabledMenu"));
    // Here the timeout is shorter than WaitFor's minute. A service that no longer reads ends the
    // call with an error after 20 seconds, which Result then reports with its text.
    const QDBusPendingCall answered = client->asyncCall(enable, 20000);
    EXPECT_TRUE(WaitFor([&] { return answered.isFinished(); }));
    EXPECT_EQ(Result(answered.reply()), 0);
    EXPECT_FALSE(program.parts->Automation->Class().MenusHeld());
}

// A client that sends one call and exits before its answer does not keep
// the object: it is released as when its owner leaves the bus (the quit
// question), and the next client owns it.
TEST_F(AutomationBusTest, AClientThatExitsBeforeItsAnswerDoesNotHoldTheObject) {
    const QString send = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (send.isEmpty()) GTEST_SKIP() << "dbus-send is not installed";
    platform::MsgBoxScript script;
    script.Answer(platform::MsgNo);
    // dbus-send without --print-reply sends the call and exits at once; the
    // service reads it only after the client has gone.
    QProcess gone;
    // The type has to be named, since dbus-send sends a signal by default.
    gone.start(send, {QStringLiteral("--bus=") + address, QStringLiteral("--type=method_call"),
                      QStringLiteral("--dest=") + kService, kPath, kInterface + QStringLiteral(".AddSpecialMainMenu"),
                      QStringLiteral("string:Gone")});
    // waitForFinished does not run this thread's event loop, so the service handles the call only
    // in the WaitFor further down, when the sender is no longer on the bus.
    ASSERT_TRUE(gone.waitForFinished(60000));
    ASSERT_EQ(gone.exitCode(), 0) << gone.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return script.Shown().size() == 1; }));
    EXPECT_EQ(script.Shown()[0].Text, platform::LoadResString(program.ws->LangOffset + 8006));
    // The call itself was still carried out; it is just the ownership that does not last.
    EXPECT_EQ(form().Menus().Items().MenuSpecial->title(), QStringLiteral("Gone"));

    EXPECT_EQ(Result(QStringLiteral("AddSpecialMainMenu"), {QStringLiteral("Client")}), 0);
    EXPECT_EQ(form().Menus().Items().MenuSpecial->title(), QStringLiteral("Client"));
    // A second call by the new owner shows that it kept the object and that the first client's
    // leaving does not take effect again later.
    EXPECT_EQ(Result(QStringLiteral("DisableMenu")), 0);
    EXPECT_TRUE(program.parts->Automation->Class().MenusHeld());
}

}  // namespace

#include "automation_bus_test.moc"
