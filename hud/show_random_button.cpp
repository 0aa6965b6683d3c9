/*
 * Shows one random child at start and hands over to an endless routine that, after each wait,
 * hides all children and shows a new pick. With no children it logs an error and starts no
 * routine.
 */
#include "hud/show_random_button.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"

void ShowRandomButton::start() {
    if (transform().childCount() == 0) {
        platform::log::error(platform::describeObject(this) + ": no children to show");
        return;
    }
    showOne();
    startRoutine(Rotate());
}

void ShowRandomButton::showOne() const {
    const int count = transform().childCount();
    if (count == 0) return;
    transform().child(platform::randomRange(0, count))->gameObject().setActive(true);
}

platform::Routine ShowRandomButton::Rotate() {
    for (;;) {
        co_await platform::WaitForSeconds{kPeriod};
        // Hiding every child first also clears any that were active in the scene from the
        // beginning.
        for (int k = 0; k < transform().childCount(); ++k) transform().child(k)->gameObject().setActive(false);
        showOne();
    }
}

void ShowRandomButton::describe(platform::TypeBuilder<ShowRandomButton>&) {}
