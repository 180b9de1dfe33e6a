/*
 * Keeps a one-line UTF-8 text, its caret and its editing flag in step while the text is replaced,
 * typed into or edited by key. Replacing and typing share filter_field_text: the first stores what
 * it returns, the second uses it to test whether a candidate would come through unchanged. Erasing
 * and caret moves go by whole code points, and an edit ends only through submit().
 */
#include "engine/ui/input_field.h"

#include "engine/core/operations.h"

namespace eng {

namespace {
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string integer_only(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The minus sign counts as leading while nothing has been kept yet, so "a-5-3" becomes "-53"
    // and a lone "-" is accepted as the start of a number.
    if ((c >= '0' && c <= '9') || (c == '-' && out.empty())) out += c;
  }
  return out;
}

std::string first_code_points(std::string_view text, int limit) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation_byte(text[i])) continue;
    // Reaching the first byte of one code point too many cuts just before it, so a multi-byte
    // character is never split.
    if (seen == limit) return std::string(text.substr(0, i));
    ++seen;
  }
  return std::string(text);
}

// The byte length of the code point that starts at `at`.
std::size_t code_point_length(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  while (end < text.size() && is_continuation_byte(text[end])) ++end;
  return end - at;
}

std::size_t previous_boundary(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  std::size_t i = at - 1;
  while (i > 0 && is_continuation_byte(text[i])) --i;
  return i;
}

// Control characters (a pasted line break or tab) never enter a one-line field.
bool is_control(std::string_view code_point) {
  return code_point.size() == 1 && (static_cast<unsigned char>(code_point[0]) < 0x20 || code_point[0] == 0x7F);
}
}  // namespace

std::string filter_field_text(std::string_view text, ContentType type, int character_limit) {
  std::string out = type == ContentType::integer_number ? integer_only(text) : std::string(text);
  // The limit applies after the filter, so dropped characters do not use it up: "a12b3" with limit
  // 2 gives "12".
  return character_limit > 0 ? first_code_points(out, character_limit) : out;
}

void InputField::register_operations(OperationTable& ops) {
  ops.add("set_text", &InputField::set_text);
  ops.add("submit", &InputField::submit);
}

void InputField::set_text(const std::string& text) {
  text_ = filter_field_text(text, content_type, character_limit);
  caret_ = text_.size();
}

bool InputField::accepts(const std::string& candidate) const {
  return filter_field_text(candidate, content_type, character_limit) == candidate;
}

void InputField::type_text(std::string_view typed) {
  if (!is_interactable()) return;
  for (std::size_t i = 0; i < typed.size();) {
    const std::size_t n = code_point_length(typed, i);
    const std::string_view one = typed.substr(i, n);
    i += n;
    if (is_control(one)) continue;
    std::string candidate = text_.substr(0, caret_) + std::string(one) + text_.substr(caret_);
    // In a number field holding "12", a minus typed at caret 0 gives "-12" and is kept, while at
    // caret 1 "1-2" would filter to "12" and is refused.
    if (!accepts(candidate)) continue;
    text_ = std::move(candidate);
    caret_ += one.size();
  }
}

void InputField::press_key(TextKey key) {
  if (!editing_ || !is_interactable()) return;
  switch (key) {
    case TextKey::backspace:
      if (caret_ == 0) break;
      {
        const std::size_t from = previous_boundary(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
      }
      break;
    case TextKey::erase_forward:
      if (caret_ < text_.size()) text_.erase(caret_, code_point_length(text_, caret_));
      break;
    case TextKey::left: caret_ = previous_boundary(text_, caret_); break;
    case TextKey::right:
      if (caret_ < text_.size()) caret_ += code_point_length(text_, caret_);
      break;
    case TextKey::home: caret_ = 0; break;
    case TextKey::end: caret_ = text_.size(); break;
    case TextKey::submit: submit(); break;
    case TextKey::next_field: break;
  }
}

void InputField::begin_edit() {
  editing_ = true;
  caret_ = text_.size();
}

void InputField::submit() {
  // Cleared before the operations run, so one that deselects this field does not submit it a
  // second time through on_deselect().
  editing_ = false;
  run_bound_operations(on_end_edit, *this, "on_end_edit", OpArg{text_});
}

void InputField::on_deselect() {
  // After Enter the field can still be selected; the check keeps a later deselection from running
  // on_end_edit again.
  if (editing_) submit();
}

}  // namespace eng
