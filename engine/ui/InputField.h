#pragma once
// A one-line text field. A click focuses it; while focused, typed text is appended (up to `characterLimit`
// characters when above 0), Backspace removes the last character, Return ends the edit (`onEndEdit`), and so
// does a press anywhere else. Every change of the text raises `onValueChanged`, also from SetText; a handler may
// set the text again (a filter, say): that raises the event once more for the new text, and setting the text it
// already has raises nothing, so filters settle. The text is shown in `textComponent`; `placeholder` shows while
// the text is empty.
// Threading: main thread only.

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Behaviour<InputField, Selectable>, public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  ///< 0: no limit (characters, not bytes)
    SceneEvent<const std::string&> onValueChanged;
    SceneEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    std::string text;
    bool focused = false;
    int notifyDepth = 0;  // nesting of onValueChanged raised by handlers setting the text
};

}  // namespace engine
