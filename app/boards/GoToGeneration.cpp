// Go to generation (key G on a focused board): asks for a generation and reaches it exactly, off
// the GUI thread, with a progress dialog whose Cancel keeps the last generation reached.

#include "app/boards/GoToGeneration.h"
#include "app/boards/LivingBoard.h"

#include "components/CellDraw.h"
#include "platform/Application.h"

#include <QInputDialog>
#include <QProgressDialog>
#include <QTimer>

#include <limits>

namespace {

// How long a Go to generation runs before its dialog shows, and how often the dialog follows it.
constexpr int kProgressDelayMilliseconds = 500;
constexpr int kProgressIntervalMilliseconds = 50;

std::optional<std::uint64_t> Digits(const QString& text, bool grouped)
{
    std::uint64_t value = 0;
    bool any = false;
    for (const QChar c : text) {
        if (grouped && (c == QLatin1Char(',') || c == QLatin1Char('_') || c == QLatin1Char('\'') || c == QLatin1Char(' ')))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c.unicode() - u'0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
        any = true;
    }
    return any ? std::optional(value) : std::nullopt;
}

// base^exponent, or nothing past UINT64_MAX.
std::optional<std::uint64_t> Power(std::uint64_t base, std::uint64_t exponent)
{
    std::uint64_t value = 1;
    for (std::uint64_t i = 0; i < exponent && value != 0; ++i) {
        if (base != 0 && value > std::numeric_limits<std::uint64_t>::max() / base)
            return std::nullopt;
        value *= base;
        if (value == 1)
            break;   // a base of 1 stays 1
    }
    return value;
}

} // namespace

std::optional<std::uint64_t> GenerationNumber(const QString& text)
{
    const QString number = text.trimmed();
    for (const QChar mark : {QLatin1Char('^'), QLatin1Char('e'), QLatin1Char('E')}) {
        const qsizetype at = number.indexOf(mark);
        if (at < 0)
            continue;
        const std::optional<std::uint64_t> left = Digits(number.left(at), false);
        const std::optional<std::uint64_t> right = Digits(number.mid(at + 1), false);
        if (!left || !right)
            return std::nullopt;
        if (mark == QLatin1Char('^'))
            return Power(*left, *right);
        const std::optional<std::uint64_t> scale = Power(10, *right);
        if (!scale || (*scale != 0 && *left > std::numeric_limits<std::uint64_t>::max() / *scale))
            return std::nullopt;
        return *left * *scale;
    }
    return Digits(number, true);
}

QString GenerationNumberProblem(const QString& text)
{
    return QStringLiteral("\"%1\" is not a generation: give a whole number from 0 to %2, such as 1000000, "
                          "1,000,000, 10^6 or 1e6.")
        .arg(text.trimmed())
        .arg(std::numeric_limits<std::uint64_t>::max());
}

void TLivingBoard::AskGoTo()
{
    if (!Ready())
        return;
    bool chosen = false;
    const QString answer = QInputDialog::getText(
        FView->window(), QStringLiteral("Go to Generation"),
        QStringLiteral("Generation (now %1):").arg(QString::fromStdString(life::DecimalText(WideGeneration()))),
        QLineEdit::Normal, QString(), &chosen);
    if (!chosen || answer.trimmed().isEmpty())
        return;
    const std::optional<std::uint64_t> target = GenerationNumber(answer);
    if (!target) {
        Application.ShowMessage(GenerationNumberProblem(answer));
        return;
    }
    GoTo(*target);
}

void TLivingBoard::GoTo(std::uint64_t target)
{
    if (!Ready())
        return;
    Pause();
    Settle();
    ShowStage();
    // Behind the run: from the start again, the quadtree's memoised steps kept.
    TLife& life = Life();
    if (life::UInt128{target} < life.Run->WideGeneration())
        life.Run->Reset();
    const std::uint64_t generations = target - life.Run->Generation();
    life.Reaching = true;
    life.Reached = 0;
    Submit(generations, false);
    ShowReachProgress(generations, target);
}

// The dialog shows once the step has run for a moment, and follows the generations it has gone;
// it goes when the step is shown (Finished).
void TLivingBoard::ShowReachProgress(std::uint64_t generations, std::uint64_t target)
{
    TLife& life = Life();
    delete life.ReachDialog;
    auto* dialog = new QProgressDialog(FView->window());
    life.ReachDialog = dialog;
    dialog->setWindowTitle(QStringLiteral("Go to Generation"));
    dialog->setLabelText(QStringLiteral("Going to generation %1...").arg(target));
    dialog->setCancelButtonText(QStringLiteral("Cancel"));
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setWindowModality(Qt::WindowModal);
    // In thousandths, which the dialog's int range holds for any count.
    dialog->setRange(0, 1000);
    // Shown by the timer below, not by the dialog's own guess of the time left, which a count
    // that barely moves at first would keep from ever showing.
    dialog->setMinimumDuration(std::numeric_limits<int>::max());
    dialog->setValue(0);
    QTimer::singleShot(kProgressDelayMilliseconds, dialog, [this, dialog] {
        if (Life().Reaching && !dialog->wasCanceled())
            dialog->show();
    });
    connect(dialog, &QProgressDialog::canceled, this, [this] { Life().Cancel = true; });
    auto* timer = new QTimer(dialog);
    connect(timer, &QTimer::timeout, dialog, [this, dialog, generations] {
        if (!Life().Reaching)
            return;
        if (dialog->wasCanceled()) {
            Life().Cancel = true;
            return;
        }
        const double done = generations == 0 ? 1.0 : static_cast<double>(Life().Reached.load()) / static_cast<double>(generations);
        dialog->setValue(static_cast<int>(done * 1000.0));
    });
    timer->start(kProgressIntervalMilliseconds);
}
