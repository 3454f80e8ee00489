#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "protocol/ExchangeRun.h"

namespace q5 {

class DeviceInfo;
class Session;
class ShellState;

// Between the program's models (grid, function settings, device information, shell) and a radio
// image: the pure steps around an exchange, run in the thread that owns the models.

// The blocks a write would refuse, one message per line naming the channel, column or setting;
// empty when everything can be written. Every cell is checked, not only whether it encodes: a
// frequency outside the selected band or a CTCSS tone the radio does not decode would be stored
// but not used as meant.
QString writeRefusal(const Session& session);

// What the exchange needs from the models, taken now. A write's image is encoded from the
// controls, its date blocks from `now`; call it only when writeRefusal() is empty.
ExchangePlan exchangePlanOf(const Session& session, ExchangeKind kind, const QDateTime& now);

// A read is about to ask for this block: a channel's row is emptied before its first block is
// asked for, so a channel that fails to arrive shows empty.
void prepareForBlock(Session& session, quint16 address);
// Shows in the controls what a block just read holds, as soon as it arrives; the image holds
// every block read so far. Returns what the controls could not show as the radio holds it,
// empty when everything fitted.
QString showReadBlock(Session& session, const RadioImage& image, quint16 address);

// Shows a whole read's blocks in the controls, in the order they arrived, as the read showed each
// when it came; returns what the controls could not show as the radio holds it.
QStringList showReadImage(Session& session, const RadioImage& image, const QList<quint16>& order);

// Shows what a radio holds in the controls as a read of it would show it: the identification,
// model and band, then the blocks of a backup, as far as the image holds them. Returns what the
// controls could not show as the radio holds it.
QStringList showRadioImage(Session& session, const RadioImage& image);

// The caption "model     [band]", and the device information's model and band, after the band
// was selected from the radio.
void showRadioBand(ShellState& shell, DeviceInfo& info);

}  // namespace q5
