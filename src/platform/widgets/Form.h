#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <memory>

namespace platform {

class TitleBar;

// A dialog window with the lifecycle the program is written against: it is
// created hidden and its load handler runs once per creation; it can be
// hidden (keeping everything) or unloaded (destroyed, so the next showing
// starts afresh on empty controls). Its size is fixed, its border single,
// and it has no minimize or maximize button.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // The load handler. A failure leaves it to the opener, and the form is
    // then destroyed, never left half-built.
    virtual void load() {}

    // Hides the form and destroys it once control returns to the event loop.
    void unload();
    bool isUnloaded() const { return unloaded_; }

protected:
    // Fixes the window at the size its layout asks for, so that nothing is
    // clipped whatever the font.
    void fixSize();

    // What closing the window through its frame (or Esc) does: unloads it
    // unless a form says otherwise.
    virtual void frameClosed() { unload(); }

    // Asks the window manager for a title and a close button only, before
    // the window is first shown.
    void setVisible(bool visible) override;
    // Placed over the window it belongs to as it is shown (see centreOnOwner).
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Return and Enter press the focused button, as Space does; from any
    // other control of the form they press its Enter button, if it has one;
    // never a button of a message that belongs to this dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // The button Enter presses from a control that is no button: drawn as
    // the default button.
    void setEnterButton(QPushButton* button);

private:
    bool unloaded_ = false;
    QPointer<QPushButton> enterButton_;
    bool framed_ = false; // its frame was asked for
    TitleBar* titleBar_ = nullptr;
};

// Holds the one instance of a form: Load, Show, Hide and Unload.
template <class F> class FormSlot {
public:
    using Factory = std::function<std::unique_ptr<F>()>;
    explicit FormSlot(Factory factory) : factory_(std::move(factory)) {}
    FormSlot(const FormSlot&) = delete;
    FormSlot& operator=(const FormSlot&) = delete;
    ~FormSlot() { delete form_.data(); }

    // The loaded form, or null.
    F* get() const { return (form_ && !form_->isUnloaded()) ? form_.data() : nullptr; }
    // Whether a window is this slot's form.
    bool holds(const QWidget* window) const { return window && get() == window; }
    bool isLoaded() const { return get() != nullptr; }

    // Creates the form hidden and runs its load handler, unless it is loaded.
    F& load() {
        if (F* form = get())
            return *form;
        std::unique_ptr<F> created = factory_();
        created->load();
        form_ = created.release();
        return *form_;
    }

    // Loads the form if needed, shows it modeless and brings it to the
    // front with the focus, back from minimized too.
    F& show() {
        F& form = load();
        if (form.isMinimized())
            form.setWindowState(form.windowState() & ~Qt::WindowMinimized);
        form.show();
        form.raise();
        form.activateWindow();
        return form;
    }

    void hide() {
        if (F* form = get())
            form->hide();
    }

    void unload() {
        if (F* form = get())
            form->unload();
    }

private:
    Factory factory_;
    QPointer<F> form_;
};

} // namespace platform
