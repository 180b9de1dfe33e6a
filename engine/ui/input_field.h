#pragma once
// A one-line text entry.
//
// The text always obeys the field's rules; set_text() and type_text() filter
// what they are given:
//   - content_type integer_number keeps digits and one leading '-';
//   - character_limit > 0 keeps at most that many characters (UTF-8 code points).
// Clicking the field (when interactable) starts editing; submit() ends editing
// and runs on_end_edit with the text, as does deselecting the field while it is
// being edited (pressing anywhere else). set_text() never runs on_end_edit.
#include <string>
#include <string_view>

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
  void set_text(const std::string& text) { text_ = filter_field_text(text, content_type, character_limit); }
  // Appends as a player typing would; ignored while not interactable.
  void type_text(std::string_view typed);
  void submit();
  bool is_editing() const { return editing_; }

  void on_pointer_click(const PointerEvent&) override { editing_ = true; }
  void on_deselect() override;

 private:
  std::string text_;
  bool editing_ = false;
};

}  // namespace eng
