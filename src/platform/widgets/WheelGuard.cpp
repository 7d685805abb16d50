/*
 * One shared filter without state serves each box and decides by its focus when the wheel turns.
 */
#include "platform/widgets/WheelGuard.h"

#include <QComboBox>
#include <QEvent>

namespace platform {

namespace {

class WheelGuard : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            auto* box = static_cast<QComboBox*>(watched);
            if (!box->hasFocus()) {
                event->ignore();
                // The box never sees the event; being ignored, it goes on to the parent, which may
                // scroll.
                return true;
            }
        }
        return false;
    }
};

} // namespace

void changeOnWheelOnlyWithFocus(QComboBox* box) {
    static WheelGuard guard;
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(&guard);
}

} // namespace platform
