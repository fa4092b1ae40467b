// The ping cycle, each echo's outcome, the status window and the log.
#include "gui/MainWindow.h"

#include "core/settings/BuiltinHosts.h"
#include "core/cues/CueRules.h"
#include "core/ping/LogFile.h"
#include "core/ping/StatusLine.h"
#include "gui/LowerCaseLineEdit.h"
#include "gui/WholeNumberLineEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

// ---- Ping cycle -------------------------------------------------------------

void TForm1::TimerTimer()
{
    // Draws before DoPing, which reads the interval back from Pingtime. The draw happens even
    // while Enable is off.
    if (RandomP->isChecked()) {
        Random.Randomize();
        do {
            // Raises a maximum below 2 in the field itself before drawing. A drawn 0 is thrown
            // away, because DoPing does not ping on it.
            if (PingCycle::StrToInt(MaxInterval->text()) < 2)
                MaxInterval->setText(QStringLiteral("2"));
            Pingtime->setText(QString::number(Random.Draw(PingCycle::StrToInt(MaxInterval->text()))));
        } while (Pingtime->text() == QLatin1String("0"));
    }
    if (Enable->isChecked()) {
        DoPing();
        if (!Timer2.isActive())
            Timer2.start();
    }
}

void TForm1::DoPing()
{
    ping.setHostName(edt_hostname->text());
    // An empty or non-positive interval skips the ping, but the host below still moves on.
    if (!Pingtime->text().isEmpty()) {
        const int64_t minutes = PingCycle::StrToInt(Pingtime->text());
        if (minutes > 0) {
            const int ms = PingCycle::IntervalMs(minutes);
            // Qt restarts a running timer on every setInterval; only a new
            // value may restart the count.
            if (Timer.interval() != ms)
                Timer.setInterval(ms);
            PingAndReport();
        }
    }
    // Runs after the ping, so the field now shows the host for the next round. Any step other than
    // Fallback or Entry leaves it as it is.
    if (HostCycle->isChecked()) {
        const PingCycle::Step step =
            PingCycle::NextHost(HostList->count(), RandomP->isChecked(), random_hosts->isChecked(), HostIndex, Random);
        if (step.kind == PingCycle::Step::Fallback)
            edt_hostname->setText(BuiltinHosts::FallbackHost);
        else if (step.kind == PingCycle::Step::Entry)
            edt_hostname->setText(HostList->item(step.entry)->text());
    }
}

void TForm1::PingAndReport()
{
    const bool replied = ping.Ping() != nullptr;
    // Taken after the echo has ended, so the line carries the time of its outcome.
    const std::time_t now = StatusLine::Now();
    if (replied) {
        mem_out->AddLine(StatusLine::Format(StatusLine::Outcome::Sent, ping.HostName(), now));
        FailedPings->setText(QStringLiteral("0"));
        PingSucceeded();
    } else {
        // Set before AddLine, which writes in the current colour. PingFailed turns it back to
        // black, so the two belong together.
        mem_out->setInsertionColor(Qt::red);
        mem_out->AddLine(StatusLine::Format(
            ping.status == 2 ? StatusLine::Outcome::CantResolve : StatusLine::Outcome::NoResponse, ping.HostName(),
            now));
        PingFailed();
    }
    AppendLogFile();
}

void TForm1::PingSucceeded()
{
    PlayCueIfPresent(Success_lbl, Success_Wav);
    SetTrayPicture(&TForm3::GreenIcon);
    Increment(SentPings);
}

void TForm1::PingFailed()
{
    try {
        PlayCueIfPresent(Error_lbl, Error_Wav);
    } catch (...) {
        // The line is written; later lines must not inherit its colour.
        mem_out->setInsertionColor(Qt::black);
        throw;
    }
    SetTrayPicture(&TForm3::RedIcon);
    mem_out->setInsertionColor(Qt::black);
    // Counts before the test below, which compares the label's new text. "9" becomes "10" and the
    // action runs; at "11" it does not run again.
    Increment(FailedPings);
    if (Restore_on_error->isChecked() && Form3)
        Form3->RxTrayIcon1Click();
    if (FailedPings->text() == QLatin1String("10") && Error_choice->isChecked()) {
        if (Disable_error->isChecked()) {
            // TimerTimer tests this box, so later ticks no longer ping.
            Enable->setChecked(false);
            mem_out->AddLine(StatusLine::Disabling);
        } else {
            mem_out->AddLine(StatusLine::Quiting);
            CloseMainWindow();
        }
    }
}

void TForm1::PlayCueIfPresent(const QCheckBox* cue, const TLowerCaseEdit* path)
{
    CueCheck::PlayIfPresent(cue->isChecked(), path->text(), [this](const QString& file) { PlayCue(file); });
}

void TForm1::Increment(QLabel* counter)
{
    // The label's text is the counter itself: "9" is read, raised and written back as "10". Other
    // text in it would break the count.
    counter->setText(QString::number(PingCycle::StrToInt(counter->text()) + 1));
}

void TForm1::EnableClick()
{
    SettingsChanged = true;
    // Enabling starts a new row of failures, so the tenth is counted from here. Disabling leaves
    // the count on show.
    if (Enable->isChecked())
        FailedPings->setText(QStringLiteral("0"));
}

// ---- Status window and log --------------------------------------------------

void TForm1::AppendLogFile()
{
    if (!LogToFile->isChecked())
        return;
    // Takes the last line of the window, so the outcome has to be added before this is called.
    LogFile::Append(LogFile->text(), mem_out->LastLine());
}

void TForm1::ClearLog_btnClick() { mem_out->clear(); }

void TForm1::ResetStatusWindow()
{
    mem_out->clear();
    for (const QString& line : StatusLine::StatusHeader())
        mem_out->AddLine(line);
}
