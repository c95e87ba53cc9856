/*
 * Blinks a text or an image through one shared endless routine, started on each enable and ended
 * only from outside, when the component is disabled. Stopping does not touch the widget, which
 * keeps its last state until the next enable shows it.
 */
#include "world/BlinkText.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tw {

namespace {

// Shows and hides the widget every BlinkText::kPhaseSeconds, shown first, until stopped.
Routine blink(Handle<ui::Graphic> widget) {
    for (;;) {
        // Tested again after each wait, because the widget may have gone in the meantime.
        if (widget) {
            widget->setEnabled(true);
        }
        co_await waitSeconds(BlinkText::kPhaseSeconds);
        if (widget) {
            widget->setEnabled(false);
        }
        co_await waitSeconds(BlinkText::kPhaseSeconds);
    }
}

} // namespace

void BlinkText::describe(TypeBuilder<BlinkText>& t) {
    t.field("flashingText", &BlinkText::flashingText).method("BlinkTextE", &BlinkText::BlinkTextE);
}

void BlinkText::onEnable() {
    BlinkTextE();
}

void BlinkText::BlinkTextE() {
    startRoutine(blink(flashingText));
}

void BlinkImage::describe(TypeBuilder<BlinkImage>& t) {
    t.field("flashingText", &BlinkImage::flashingText)
        .method("BlinkTextE", &BlinkImage::BlinkTextE);
}

void BlinkImage::onEnable() {
    BlinkTextE();
}

void BlinkImage::BlinkTextE() {
    startRoutine(blink(flashingText));
}

} // namespace tw
