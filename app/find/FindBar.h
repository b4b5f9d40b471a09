#pragma once
// TFindBar: the bar at the bottom of the main window in which the user types what to find in the
// document. It only takes the text and the requests; the window's find in the document acts on
// them and says what it found in the bar's status.

#include <QKeyCombination>
#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

class TFindBar;

// A key of the find bar's text and the request it makes; Shift counts, other modifiers do not.
struct TFindKey {
    QKeyCombination Key;
    void (TFindBar::*Request)();
    QString What;
};

class TFindBar : public QWidget {
    Q_OBJECT

public:
    // The keys of the bar's text, in the order a list of them shows: the one table that its key
    // handling is made from.
    static const std::vector<TFindKey>& Keys();

    explicit TFindBar(QWidget* parent = nullptr);

    QString Text() const;
    bool MatchCase() const;
    void SetStatus(const QString& status);
    QString Status() const;
    // Shows the bar with the focus in its text, which is selected so that typing replaces it.
    void Open();

    QLineEdit* Edit() const { return FEdit; }
    QCheckBox* MatchCaseBox() const { return FMatchCase; }

signals:
    // The text or the match-case toggle changed.
    void Changed();
    void NextRequested();
    void PreviousRequested();
    void CloseRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* FEdit;
    QCheckBox* FMatchCase;
    QLabel* FStatus;
};
