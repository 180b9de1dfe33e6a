/*
 * Filters the text given to the field and reports it when editing ends. Typing goes through
 * set_text(), so the joined text is filtered as a whole, and a '-' typed after digits is dropped
 * in an integer field.
 */
#include "engine/ui/input_field.h"

#include "engine/core/operations.h"

namespace eng {

namespace {
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string integer_only(std::string_view text) {
  std::string out;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || (c == '-' && out.empty())) out += c;
  }
  return out;
}

std::string first_code_points(std::string_view text, int limit) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation_byte(text[i])) continue;
    // Cuts just before the lead byte of the first code point over the limit, so no multi-byte
    // character is split.
    if (seen == limit) return std::string(text.substr(0, i));
    ++seen;
  }
  return std::string(text);
}
}  // namespace

std::string filter_field_text(std::string_view text, ContentType type, int character_limit) {
  std::string out = type == ContentType::integer_number ? integer_only(text) : std::string(text);
  // The limit counts what the digit filter left: "a12" as an integer with limit 2 stays "12".
  return character_limit > 0 ? first_code_points(out, character_limit) : out;
}

void InputField::register_operations(OperationTable& ops) {
  ops.add("set_text", &InputField::set_text);
  ops.add("submit", &InputField::submit);
}

void InputField::type_text(std::string_view typed) {
  if (!is_interactable()) return;
  set_text(text_ + std::string(typed));
}

void InputField::submit() {
  // Cleared before the operations run, so a deselect they cause does not submit again.
  editing_ = false;
  run_bound_operations(on_end_edit, *this, "on_end_edit", OpArg{text_});
}

void InputField::on_deselect() {
  if (editing_) submit();
}

}  // namespace eng
