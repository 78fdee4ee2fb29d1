/*
 * Edits a string from keyboard input while the field has focus. Update builds the next text and
 * hands it to SetText, which limits it, refreshes the visible components and raises the change
 * event. Focus is a local flag that Update checks against the event system's selection, so
 * selecting another object ends the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
constexpr int kMaxNotifyDepth = 16;  // handlers that keep changing the text stop here

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the others counts characters.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string Limit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    size_t chars = 0, i = 0;
    for (; i < s.size(); ++i) {
        // Stops at the lead byte of the first character too many, so none is split: limit 2 on
        // "aéb" keeps the three bytes of "aé".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == static_cast<size_t>(limit)) break;
    }
    return s.substr(0, i);
}
}  // namespace

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Limit(value, characterLimit);
    Show();
}

void InputField::SetText(const std::string& value) {
    const std::string limited = Limit(value, characterLimit);
    // Update calls this every frame while focused, so unchanged text must not raise the event.
    if (limited == text) return;
    text = limited;
    Show();
    // The new text is already stored and shown here; only the event is held back.
    if (notifyDepth >= kMaxNotifyDepth) {
        Log::Warning("InputField '{0}': value-changed handlers keep changing the text; stopped", Owner().name);
        return;
    }
    ++notifyDepth;
    onValueChanged.Invoke(text);
    --notifyDepth;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused = true;
    EventSystem::SetSelected(&Owner());
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a handler that deactivates the field again returns at once.
    focused = false;
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Drops the focus without raising onEndEdit.
    focused = false;
}

void InputField::Update() {
    if (!focused) return;
    if (EventSystem::Selected() != &Owner()) {
        DeactivateInputField();
        return;
    }
    std::string next = text;
    for (char c : Input::InputString())
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next += c;
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        // Steps back over continuation bytes to the lead byte, so the whole character goes.
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        next.erase(cut);
    }
    if (characterLimit > 0 && CharacterCount(next) > static_cast<size_t>(characterLimit)) next = Limit(next, characterLimit);
    SetText(next);
    // Comes after SetText so that onEndEdit receives this frame's typing too.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

}  // namespace engine
