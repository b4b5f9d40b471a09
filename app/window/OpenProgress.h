#pragma once
// What an Open shows of itself while it makes the views of a long collection, and the viewer's
// way of showing it: after half a second, a progress dialog over the window that counts the
// chunks made and offers Cancel.

#include <QElapsedTimer>

#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

class TOpenProgress {
public:
    virtual ~TOpenProgress() = default;
    // The last document's chunk files are still being deleted, `deleted` of them so far; false
    // when the user asks to stop waiting.
    virtual bool Emptying(std::uint64_t /*deleted*/) { return true; }
    // `read` of the collection's `size` bytes are split into chunk files; false when the user
    // asks to stop.
    virtual bool Splitting(std::uint64_t /*read*/, std::uint64_t /*size*/) { return true; }
    // The views of `made` of the `count` chunks are made; false when the user asks to stop.
    virtual bool Made(int made, int count) = 0;
};

// A busy cursor from the start, and the dialog once the Open has run for `delay`, in its wait for
// the scratch folder, in the split and in the making of the views. The dialog is
// modal to the window, so that nothing but Cancel reaches the window while it opens; it is
// brought up to date a few times a second, which is when the window is painted too.
class TOpenProgressDialog final : public TOpenProgress {
public:
    explicit TOpenProgressDialog(QWidget* window, std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~TOpenProgressDialog() override;
    TOpenProgressDialog(const TOpenProgressDialog&) = delete;
    TOpenProgressDialog& operator=(const TOpenProgressDialog&) = delete;

    bool Emptying(std::uint64_t deleted) override;
    bool Splitting(std::uint64_t read, std::uint64_t size) override;
    bool Made(int made, int count) override;

private:
    // Shows the dialog once the delay has passed and brings it up to date a few times a second
    // with `value` of `range` and `label`; false when the user asked to stop.
    bool Show(int value, int range, const QString& label, bool last);

    QWidget* FWindow;
    std::chrono::milliseconds FDelay;
    QElapsedTimer FClock;
    qint64 FShownAt = 0;
    std::unique_ptr<QProgressDialog> FDialog;
    // The label of the making of the views, and the count it says.
    int FMadeCount = -1;
    QString FMadeLabel;
};
