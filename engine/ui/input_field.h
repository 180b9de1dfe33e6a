#pragma once
// A one-line text entry with a caret.
//
// The text always obeys the field's rules; set_text() filters what it is given:
//   - content_type integer_number keeps digits and one leading '-';
//   - character_limit > 0 keeps at most that many characters (UTF-8 code points).
// Typing inserts at the caret only what keeps the text within the rules, one
// character at a time, so a full field refuses more (it never drops its end)
// and a number field refuses letters.
//
// Clicking the field (when interactable) starts editing with the caret at the
// end. While editing, the keys of TextKey edit: Backspace and Delete erase the
// character before / after the caret, Left, Right, Home and End move it, and
// Enter (submit) ends editing. Ending the edit, by Enter, submit() or
// deselecting the field (pressing anywhere else, Tab to the next field), runs
// on_end_edit with the text. set_text() never runs on_end_edit. next_field is
// the UI router's to act on (ui_events.h).
//
// The caret is a byte offset into text(), always on a code point boundary.
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/ui/bound_operation.h"
#include "engine/ui/selectable.h"

namespace eng {

enum class ContentType { standard, integer_number };

// `text` filtered by the rules above.
std::string filter_field_text(std::string_view text, ContentType type, int character_limit);

class InputField : public Selectable {
  KB_COMPONENT(InputField)
 public:
  ContentType content_type = ContentType::standard;
  int character_limit = 0;
  BoundOperations on_end_edit;

  static void register_operations(OperationTable& ops);
  const std::string& text() const { return text_; }
  // Replaces the text (filtered); the caret goes to its end.
  void set_text(const std::string& text);
  std::size_t caret() const { return caret_; }
  // Inserts at the caret as a player typing or pasting would; ignored while
  // not interactable.
  void type_text(std::string_view typed);
  // One editing key; ignored while not editing or not interactable.
  void press_key(TextKey key);
  void begin_edit();
  void submit();
  bool is_editing() const { return editing_; }

  void on_pointer_click(const PointerEvent&) override { begin_edit(); }
  void on_deselect() override;

 private:
  bool accepts(const std::string& candidate) const;

  std::string text_;
  std::size_t caret_ = 0;
  bool editing_ = false;
};

}  // namespace eng
