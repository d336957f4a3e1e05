#pragma once

#include <functional>

struct AppContext;
class QWidget;

// The first posting after a day close asks once for the drawer's opening
// float ("Kasa açılış tutarı", on the keypad; 0 allowed) and records it with
// the operator; then the posting goes on. Without a close pending the
// posting goes on at once.
namespace OpeningFloatPrompt {

void thenPost(AppContext& ctx, QWidget* over, const std::function<void()>& post);

} // namespace OpeningFloatPrompt
