/*
 * Checks the built files on disk, then runs the executable as a child process and judges it by its
 * output and exit state.
 */
#include <QProcess>
#include <QtTest>

// Starts the real program from the output folder and lets it close itself.
class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void programStartsAndQuitsCleanly()
    {
        const QString exe = ZE_OUT_DIR "/lumerin";
        QVERIFY2(QFileInfo(exe).isExecutable(), qPrintable(exe));
        QVERIFY(QFileInfo(ZE_OUT_DIR "/i18n/en.xml").isFile());
        // size() is 0 for a missing file, so this covers existence too.
        QVERIFY(QFileInfo(ZE_OUT_DIR "/help/help.pdf").size() > 1000);

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LUMERIN_QUIT_AFTER_MS", "1500");
        p.setProcessEnvironment(env);
        // Sanitizers report on stderr by default; merging brings that into readAll().
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(exe, QStringList());
        QVERIFY(p.waitForStarted());
        QVERIFY2(p.waitForFinished(60000), "program did not quit");
        const QString out = QString::fromLocal8Bit(p.readAll());
        // An undefined-behaviour report can still leave exit code 0, so the text is searched as
        // well.
        QVERIFY2(!out.contains("Sanitizer") && !out.contains("runtime error"), qPrintable(out));
        // Checked first because exitCode() is only valid after a normal exit.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "tst_smoke.moc"
