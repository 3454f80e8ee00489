/*
 * Converts between a channel's tone and its 2-byte code word; reading turns whatever it cannot
 * interpret into no tone, while writing refuses a value that does not fit.
 */
#include "radio/ToneCode.h"

#include "base/Wording.h"
#include "cells/TextForms.h"

namespace q5 {

namespace {

constexpr int DcsValueMask = 0777;

// Callers check the range first, because bits above the twelfth would be dropped here without
// notice. D754I is kind 3 with value 0x1EC, giving 31 EC.
QByteArray word(int kind, int value) {
  QByteArray code(tonecode::CodeBytes, '\0');
  code[0] = char((kind << 4) | ((value >> 8) & 0xF));
  code[1] = char(value & 0xFF);
  return code;
}

}  // namespace

Tone toneOfCode(const QByteArray& code) {
  if (code.size() < tonecode::CodeBytes) return Tone::none();
  const int kind = quint8(code.at(0)) >> 4;
  const int value = ((quint8(code.at(0)) & 0xF) << 8) | quint8(code.at(1));
  switch (kind) {
    case tonecode::KindCtcss:
      return Tone::ctcss(value);
    case tonecode::KindDcsNormal:
      // The word has twelve value bits but a DCS code nine, so the top three are ignored: 2E 13
      // reads as D023N.
      return Tone::dcs(value & DcsValueMask, false);
    case tonecode::KindDcsInverted:
      return Tone::dcs(value & DcsValueMask, true);
    default:
      return Tone::none();
  }
}

Encoded toneCode(const Tone& tone) {
  switch (tone.kind) {
    case Tone::Kind::None:
      return tonecode::NoTone;
    case Tone::Kind::Ctcss:
      if (tone.code < 0 || tone.code > tonecode::MaxValue)
        return Problem(wording(Wording::CtcssTooHigh).arg(formatCtcss(tone.code, u'.')));
      return word(tonecode::KindCtcss, tone.code);
    case Tone::Kind::Dcs:
      if (tone.code < 0 || tone.code > DcsValueMask)
        return Problem(wording(Wording::DcsRefused).arg(formatDcs(tone.code, tone.inverted)));
      return word(tone.inverted ? tonecode::KindDcsInverted : tonecode::KindDcsNormal, tone.code);
  }
  return tonecode::NoTone;
}

}  // namespace q5
