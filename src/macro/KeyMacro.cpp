/*
 * Records the key messages that reach one control by joining the control's hook chain: HookControl
 * keeps the previous hook, KeyMessage records and then forwards to it, and playback sends the
 * records back with DeliverKeyMessage. Beside items_ runs chars_, one Unicode character per
 * record, filled by AddRecord through the control's codec so that PlaybackRecords can recode each
 * character for the playing control. SetState moves between empty, recording, recorded and playing
 * and fires OnChange except during destruction. RecordText writes the text form one line per
 * record; ParseRecord and RecordCharacter read it back.
 */
#include "macro/KeyMacro.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "base/Cp932.h"
#include "base/Files.h"
#include "base/LineSplit.h"
#include "base/Sjis.h"
#include "base/TextCodec.h"

namespace kelu {

namespace {

struct Kind {
  std::string_view prefix;
  std::uint32_t msg;
};

// Only these three kinds are recorded, and a line of the text form is read only when it starts
// with one of these prefixes.
constexpr Kind kKinds[] = {
    {"WM_IME_CHAR: ", WM_IME_CHAR},
    {"CN_KEYDOWN: ", CN_KEYDOWN},
    {"CN_CHAR: ", CN_CHAR},
};

bool IsBlank(char c) {
  // '\r' counts as a blank, so a CR left at the end of a CR LF line is skipped.
  return c == ' ' || c == '\t' || c == '\r';
}

// A cursor over one line of the text form.
class LineReader {
 public:
  explicit LineReader(std::string_view s) : s_(s) {}

  void SkipBlanks() {
    while (!s_.empty() && IsBlank(s_.front())) s_.remove_prefix(1);
  }
  bool Take(std::string_view word) {
    SkipBlanks();
    if (!s_.starts_with(word)) return false;
    s_.remove_prefix(word.size());
    return true;
  }
  // A decimal number no larger than `max`.
  bool Number(std::uint64_t max, std::uint64_t& value) {
    SkipBlanks();
    std::size_t n = 0;
    value = 0;
    // The value is checked after each digit and max is at most 0xFFFFFFFF, so the 64-bit value
    // cannot overflow; "70000" against 0xFFFF fails at its fifth digit. At least one digit is
    // needed.
    while (n < s_.size() && s_[n] >= '0' && s_[n] <= '9') {
      value = value * 10 + static_cast<unsigned>(s_[n] - '0');
      if (value > max) return false;
      ++n;
    }
    s_.remove_prefix(n);
    return n > 0;
  }
  // ", <label>: <number>"
  bool Field(std::string_view label, std::uint64_t max, std::uint64_t& value) {
    return Take(",") && Take(label) && Take(":") && Number(max, value);
  }
  // Nothing more but blanks or a " // " comment.
  bool AtEnd() {
    SkipBlanks();
    return s_.empty() || s_.starts_with("//");
  }

 private:
  std::string_view s_;
};

// UTF-8 by range: 0x3042, below 0x10000, gives the three bytes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsCharRecord(std::uint32_t msg) {
  return msg == WM_IME_CHAR || msg == CN_CHAR;
}

}  // namespace

TKeyMacro::TKeyMacro(TComponent* owner) : TComponent(owner) {}

TKeyMacro::~TKeyMacro() {
  // Marked first so the state changes of the stops below fire no OnChange.
  MarkDestroying();
  if (state_ == msRecording) StopRecording();
  if (state_ == msPlaying) StopPlaying();
  if (control_) control_->RemoveFreeNotification(this);
}

void TKeyMacro::SetControl(TKeyMessageTarget* value) {
  if (value == control_) return;
  const bool recording = state_ == msRecording;
  // Unhooked while control_ is still the old control, since UnhookControl gives that control its
  // previous hook back.
  if (recording) UnhookControl();
  if (control_) control_->RemoveFreeNotification(this);
  control_ = value;
  if (control_) control_->FreeNotification(this);
  if (recording) {
    if (control_) {
      HookControl();
    } else {
      CancelRecording();
    }
  }
}

void TKeyMacro::HookControl() {
  if (!control_ || hooked_) return;
  previousHook_ = control_->KeyMessageHook();
  control_->SetKeyMessageHook(this);
  hooked_ = true;
}

void TKeyMacro::UnhookControl() {
  if (!hooked_) return;
  // The hook is given back only when this macro is still the control's hook; a hook set on top of
  // it is left in place.
  if (control_ && control_->KeyMessageHook() == this) control_->SetKeyMessageHook(previousHook_);
  previousHook_ = nullptr;
  hooked_ = false;
}

void TKeyMacro::SetState(TKeyMacroState value) {
  state_ = value;
  if (!Destroying()) DoChange();
}

void TKeyMacro::DoChange() {
  OnChange(this);
}

void TKeyMacro::StartRecording() {
  if (!control_ || state_ == msRecording || state_ == msPlaying) return;
  items_.clear();
  chars_.clear();
  // The lead-byte, input-method and shortcut tracking of an earlier recording must not carry over.
  leadRecord_ = -1;
  pendingImeChars_ = 0;
  inShortcut_ = false;
  SetState(msRecording);
  HookControl();
}

void TKeyMacro::StopRecording() {
  if (state_ != msRecording) return;
  SetState(msRecorded);
  UnhookControl();
}

void TKeyMacro::CancelRecording() {
  if (state_ != msRecording) return;
  // OnChange fires twice here, once for recorded and once for empty.
  StopRecording();
  items_.clear();
  chars_.clear();
  SetState(msEmpty);
}

void TKeyMacro::Play() {
  if (state_ != msRecorded || !control_ || items_.empty()) return;
  // A replayed key may clear the macro or start a new recording: play a copy.
  const TKeyMacroDataList records = PlaybackRecords();
  SetState(msPlaying);
  try {
    for (const TKeyMacroData& record : records) {
      if (!control_) break;  // the control went away
      DeliverKeyMessage(*control_, record);
      // Delivering a message can destroy the control, which clears control_ through
      // KeyMessageTargetDestroyed, or leave another state; any state other than playing ends the
      // loop with the cancel message.
      if (state_ != msPlaying) {
        if (showDialog_) ShowMessage(kCancelText + Name(), mkInformation);
        break;
      }
    }
  } catch (...) {
    // The state is put back before the exception goes on, unless another state was set meanwhile.
    if (state_ == msPlaying) SetState(msRecorded);
    throw;
  }
  // A state set meanwhile (a new recording, an empty macro) stays.
  if (state_ == msPlaying) SetState(msRecorded);
}

void TKeyMacro::StopPlaying() {
  if (state_ == msPlaying) SetState(msRecorded);
}

void TKeyMacro::Clear() {
  if (state_ == msRecording) StopRecording();
  if (state_ == msPlaying) StopPlaying();
  SetState(msEmpty);
  items_.clear();
  chars_.clear();
}

void TKeyMacro::KeyMessage(const TKeyMessage& message) {
  // Read before AddRecord: if the shortcut filter stops the recording, UnhookControl clears
  // previousHook_, and the message must still reach the hook that was next when it arrived.
  TKeyMessageHook* next = previousHook_;
  if (state_ == msRecording) AddRecord(message);
  if (next) next->KeyMessage(message);
}

void TKeyMacro::KeyMessageTargetDestroyed(TKeyMessageTarget* target) {
  if (target != control_) return;
  // The target has dropped its hook already and must not be called.
  hooked_ = false;
  previousHook_ = nullptr;
  control_ = nullptr;
  // With hooked_ false and control_ null, CancelRecording unhooks nothing and only drops the
  // recording.
  CancelRecording();
}

void TKeyMacro::AddRecord(const TKeyMessage& message) {
  TTextCodec* codec = control_ ? control_->KeyTextCodec() : nullptr;
  auto characterOf = [codec](std::uint16_t code) -> char32_t {
    // Control characters below 0x20 and codes the codec maps to no character give 0.
    if (!codec || code < 0x20) return 0;
    const char32_t c = codec->CharOf(code);
    return c == cp932::kNoChar ? 0 : c;
  };
  switch (message.Msg) {
    case CN_KEYDOWN:
      // The character messages of an input-method character come before the
      // next key; none that is still owed will come.
      pendingImeChars_ = 0;
      leadRecord_ = -1;
      // The filter's answer also covers the CN_CHAR messages of this key, until the next key-up,
      // system key or input-method character.
      inShortcut_ = ShortcutFilter && ShortcutFilter(message);
      if (!inShortcut_) Push(message, 0);
      break;
    case WM_IME_CHAR:
      inShortcut_ = false;
      leadRecord_ = -1;
      // Each input-method character owes one CN_CHAR that is not recorded; the count lets the next
      // CN_CHAR be passed over.
      ++pendingImeChars_;
      Push(message, characterOf(message.CharCode));
      break;
    case CN_CHAR:
      if (pendingImeChars_ > 0) {
        --pendingImeChars_;  // the character message of an input-method character
      } else if (!inShortcut_) {
        const auto byte = static_cast<unsigned char>(message.CharCode);
        if (leadRecord_ >= 0) {
          // The trail byte: both records carry the character.
          const auto lead = static_cast<unsigned char>(items_[leadRecord_].CharCode);
          // Example: a recorded lead byte 0x88 and this trail 0x9F give code 0x889F, whose
          // character goes on both the lead record and the trail record.
          const char32_t c = characterOf(static_cast<std::uint16_t>(lead << 8 | byte));
          chars_[leadRecord_] = c;
          leadRecord_ = -1;
          Push(message, c);
        } else if (message.CharCode < 0x100 && sjis::IsLeadByte(static_cast<char>(byte))) {
          leadRecord_ = static_cast<int>(items_.size());
          Push(message, 0);
        } else {
          Push(message, characterOf(message.CharCode));
        }
      }
      break;
    // System keys are not recorded; they end any owed input-method characters and the shortcut.
    case CN_SYSKEYDOWN:
      pendingImeChars_ = 0;
      inShortcut_ = false;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      inShortcut_ = false;
      break;
    default:
      break;
  }
}

void TKeyMacro::Push(const TKeyMessage& message, char32_t character) {
  items_.push_back(message);
  chars_.push_back(character);
}

TKeyMacroDataList TKeyMacro::PlaybackRecords() const {
  TTextCodec* codec = control_ ? control_->KeyTextCodec() : nullptr;
  // Without a codec nothing can be recoded, so the records play as recorded.
  if (!codec) return items_;
  TKeyMacroDataList out;
  out.reserve(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    TKeyMacroData record = items_[i];
    const char32_t c = i < chars_.size() ? chars_[i] : 0;
    // A pair is a lead-byte CN_CHAR followed by a CN_CHAR with the same character, as AddRecord
    // records a double-byte character.
    const bool pair = record.Msg == CN_CHAR && c != 0 && i + 1 < items_.size() &&
                      items_[i + 1].Msg == CN_CHAR && i + 1 < chars_.size() && chars_[i + 1] == c &&
                      sjis::IsLeadByte(static_cast<char>(record.CharCode));
    const std::uint16_t code = c != 0 ? codec->CodeOf(c) : 0;
    // No character, or no code for it in this codec: the record plays as recorded, and the trail
    // of such a pair goes the same way on the next turn.
    if (code == 0) {
      out.push_back(record);
      continue;
    }
    if (record.Msg == WM_IME_CHAR) {
      record.CharCode = code;
      out.push_back(record);
    } else if (pair) {
      // Lead and trail byte, or one byte when the character has a
      // single-byte code here.
      TKeyMacroData trail = items_[i + 1];
      ++i;
      // Example: code 0x889F plays as lead 0x88 and trail 0x9F; code 0x61 plays as one record and
      // the trail record is dropped.
      if (code >= 0x100) {
        record.CharCode = static_cast<std::uint16_t>(code >> 8);
        trail.CharCode = static_cast<std::uint16_t>(code & 0xFF);
        out.push_back(record);
        out.push_back(trail);
      } else {
        record.CharCode = code;
        out.push_back(record);
      }
    } else if (code < 0x100) {
      record.CharCode = code;
      out.push_back(record);
    } else {
      out.push_back(record);  // a lone byte that is now a double-byte code: as recorded
    }
  }
  return out;
}

void TKeyMacro::ShowMessage(const std::string& text, TKeyMacroMessageKind kind) const {
  if (MessageProc) MessageProc(text, kind);
}

std::string TKeyMacro::RecordText(const TKeyMacroData& data, char32_t character) {
  std::string s;
  for (const Kind& k : kKinds) {
    // The message number follows the prefix as well, and ParseRecord requires the two to agree.
    if (k.msg == data.Msg) s = k.prefix;
  }
  s += std::to_string(data.Msg);
  s += ", CharCode: " + std::to_string(data.CharCode);
  s += ", KeyData: " + std::to_string(data.KeyData);
  s += ", Shift: " + std::to_string(data.Shift);
  s += ", Ctrl: " + std::to_string(data.Ctrl);
  s += ", Alt: " + std::to_string(data.Alt);
  if (IsCharRecord(data.Msg)) {
    s += " // ";
    // Without a character, a double-byte code is written as its two raw bytes and a control code
    // as "#" and its number, such as "#13"; a "#" line reads back with no character.
    if (character >= 0x20) {
      AppendUtf8(s, character);
    } else if (data.CharCode >= 256) {
      s += static_cast<char>(data.CharCode >> 8);
      s += static_cast<char>(data.CharCode & 0xFF);
    } else if (data.CharCode < 32) {
      s += "#" + std::to_string(data.CharCode);
    } else {
      s += static_cast<char>(data.CharCode);
    }
  }
  return s;
}

bool TKeyMacro::ParseRecord(std::string_view line, TKeyMacroData& data) {
  LineReader r(line);
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds) {
    // The prefix without its blank: blanks are skipped anyway.
    if (r.Take(k.prefix.substr(0, k.prefix.size() - 1))) {
      kind = &k;
      break;
    }
  }
  if (!kind) return false;
  std::uint64_t msg, charCode, keyData, shift, ctrl, alt;
  // The number must be the kind's own message, so prefix and number cannot disagree.
  if (!r.Number(0xFFFFFFFF, msg) || msg != kind->msg) return false;
  // Each maximum is the width of its field, so the casts below lose nothing; anything after Alt
  // but blanks or a // comment rejects the line.
  if (!r.Field("CharCode", 0xFFFF, charCode) || !r.Field("KeyData", 0xFFFFFFFF, keyData) ||
      !r.Field("Shift", 0xFF, shift) || !r.Field("Ctrl", 0xFF, ctrl) ||
      !r.Field("Alt", 0xFF, alt) || !r.AtEnd()) {
    return false;
  }
  data.Msg = static_cast<std::uint32_t>(msg);
  data.CharCode = static_cast<std::uint16_t>(charCode);
  data.KeyData = static_cast<std::uint32_t>(keyData);
  data.Shift = static_cast<std::uint8_t>(shift);
  data.Ctrl = static_cast<std::uint8_t>(ctrl);
  data.Alt = static_cast<std::uint8_t>(alt);
  return true;
}

char32_t TKeyMacro::RecordCharacter(std::string_view line) {
  const std::size_t at = line.find(" // ");
  if (at == std::string_view::npos) return 0;
  std::string_view rest = line.substr(at + 4);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  const std::size_t n = cp932::Utf8SequenceLength(rest);
  // Only text that is exactly one well-formed character counts; anything more after it gives 0.
  if (n == 0 || n != rest.size()) return 0;
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(rest[i])); };
  char32_t c;
  if (n == 1) {
    c = b(0);
  } else if (n == 2) {
    c = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  } else if (n == 3) {
    // The reverse of AppendUtf8: E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
    c = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  } else {
    c = (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
  // RecordText writes no character below 0x20, so a decoded control character counts as none.
  return c >= 0x20 ? c : 0;
}

std::string TKeyMacro::Text() const {
  std::string text;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    text += RecordText(items_[i], i < chars_.size() ? chars_[i] : 0);
    text += kLineBreak;
  }
  return text;
}

void TKeyMacro::SaveToStream(std::ostream& stream) const {
  const std::string text = Text();
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TKeyMacro::SaveToFile(const std::string& fileName) const {
  WriteFileAtomically(fileName, Text());
}

bool TKeyMacro::LoadFromStream(std::istream& stream) {
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  return LoadFromText(text);
}

bool TKeyMacro::LoadFromText(std::string_view text) {
  TKeyMacroDataList records;
  std::vector<char32_t> characters;
  bool valid = true;
  ForEachLine(text, [&](std::string_view line) {
    // Lines after the first invalid one are skipped; that line's record is still pushed, but the
    // whole load is discarded.
    if (!valid) return;
    bool blank = true;
    for (char c : line) blank = blank && IsBlank(c);
    if (blank) return;
    TKeyMacroData data;
    valid = ParseRecord(line, data);
    records.push_back(data);
    // Files written before the characters were kept hold the bytes there,
    // which are no UTF-8 character (or the same ASCII character).
    characters.push_back(IsCharRecord(data.Msg) ? RecordCharacter(line) : 0);
  });
  if (!valid) {
    if (showDialog_) ShowMessage(kInvalidDataText + Name(), mkError);
    return false;
  }
  // Only a fully valid text replaces the recording; Clear stops any recording or playing first and
  // leaves the macro empty, which an empty text keeps.
  Clear();
  if (records.empty()) return true;
  items_ = std::move(records);
  chars_ = std::move(characters);
  SetState(msRecorded);
  return true;
}

bool TKeyMacro::LoadFromFile(const std::string& fileName) {
  return LoadFromText(ReadFileBytes(fileName));
}

}  // namespace kelu
