// Delivering a skin command to every skinned form and control of the process, and the
// process-wide lists the delivery walks: the forms whose frame is skinned (their skin
// providers add and remove them) and the popup windows the thread hook has seen.
#pragma once

#include "app/framework/messages.h"
#include "skin/alpha_commands.h"

#include <vector>
#include <windows.h>

namespace kalvo {

class TComponent;
class TControl;
class TForm;
class TWinControl;

// A command message of the skin system: the code in the high word of wParam.
TMessage AlphaMessage(TacAlphaCommand command, LPARAM lparam = 0, std::uint16_t parameter = 0);
// Sends a skin command or query to a control through its message chain; the answer.
LRESULT SendAlphaCommand(TControl& control, TacAlphaCommand command, LPARAM lparam = 0,
                         std::uint16_t parameter = 0);
// Whether the control answers query 7 with 1: a skinned control.
bool HandlesOwnChildren(TControl& control);
// Whether a skinned control hands the skin commands on to its own children (a container).
bool RelaysToChildren(TControl& control);

// Hands `message` to the children of `parent`, in child order: a child without a window and
// a skinned control get it directly, and the children of every windowed child are walked in
// turn, except those of a container that passes the message on itself. A child being
// destroyed ends the walk.
void SendToChildren(TWinControl& parent, TMessage message);

class TsSkinManager;

// The forms with a skinned frame, each with the manager its skin provider paints with; the
// skin providers keep the list.
struct TSkinnedForm {
    TForm* Form = nullptr;
    const TsSkinManager* Manager = nullptr; // null: the default manager
};
const std::vector<TSkinnedForm>& SkinnedForms();
void AddSkinnedForm(TForm* form, const TsSkinManager* manager);
void RemoveSkinnedForm(TForm* form);

// Delivers `message` to every form of the application that is not itself skinned (walking
// its children), to every skinned form (walking its children) and to every visible popup
// window the thread hook keeps.
void BroadcastAlphaMessage(const TMessage& message);

} // namespace kalvo
