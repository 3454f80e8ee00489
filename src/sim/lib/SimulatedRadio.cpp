/*
 * Plays the radio's end of a serial link: bytes from an attached port are cut into frames,
 * answered from one of two memory images and handed back through the transmit signal. A handshake
 * selects programming or service mode, and that mode decides how later bytes are split and which
 * image they address. Each complete frame passes the fault check before it is answered, so an
 * injected fault can keep a write from being stored or spoil the reply. Line pace, latency and
 * late replies come from queues of due times measured on a single clock, so nothing here blocks
 * while it waits.
 */
#include "SimulatedRadio.h"

#include <algorithm>

#include "RadioMemory.h"
#include "SampleImage.h"
#include "link/MemoryPort.h"
#include "link/SerialPortDevice.h"

namespace q5::sim {

namespace {

// A byte on the line is a start bit, 8 data bits and a stop bit, at 9600 baud.
constexpr qint64 BitsPerByte = 10;
constexpr qint64 Baud = 9600;
constexpr qint64 NsPerSecond = 1000000000;
constexpr qint64 NsPerMs = 1000000;
constexpr int LateReplyMs = 500;
// A long reply repeats this many of its first bytes after it.
constexpr int LongReplyExtraBytes = 4;

// Frame bytes of both modes.
constexpr quint8 HandshakeStart = 0x02;
constexpr quint8 ServiceHandshakeMark = 0x06;
constexpr quint8 ReadCommand = 0x52;   // 'R'
constexpr quint8 WriteCommand = 0x57;  // 'W', also the read reply
constexpr quint8 BlockLength = 0x08;
constexpr quint8 Acknowledge = 0x06;
constexpr quint8 Refusal = 0x15;
constexpr quint8 EndCommand = 0x64;  // 'd'
constexpr quint8 EndTail = 0x6F;     // 'o'
constexpr quint8 CloseMark = 0x01;   // 64 01 6F closes the service mode

// Service mode.
constexpr quint8 StatusCommand = 0x06;
constexpr quint8 BusyCommand = 0x09;
constexpr quint8 AgingCommand = 0x56;
constexpr quint8 AgingCount = 0x08;
constexpr quint8 SupplyCommand = 0x55;
constexpr quint8 SupplyAnswer = 0x54;
constexpr int SupplyPadding = 14;
constexpr quint8 AddressedCount = 0x03;  // an address and one more byte
// Longest data of one service read or write the radio takes; a longer count is line noise.
constexpr int MaxServiceData = 0x20;

constexpr int ProgrammingWriteSize = 12;
constexpr int ReadRequestSize = 4;
constexpr int ReadReplyDataAt = 4;
constexpr int WriteDataAt = 4;

quint8 byteAt(const QByteArray& bytes, int i) {
  return quint8(bytes.at(i));
}

// Addresses travel high byte first: 12 34 reads as 1234. The caller must make sure that byte i + 1
// exists.
quint16 wordAt(const QByteArray& bytes, int i) {
  return quint16((byteAt(bytes, i) << 8) | byteAt(bytes, i + 1));
}

// How long the line takes to carry `bytes` bytes, rounded up to the nanosecond. Every byte's
// due time is counted from the start of its burst with this, so no rounding adds up.
qint64 lineTimeNs(qint64 bytes) {
  // Adding Baud - 1 before dividing rounds up. One byte takes 1041667 ns and three take exactly
  // 3125000, where adding up three rounded bytes would give 3125001.
  return (bytes * BitsPerByte * NsPerSecond + Baud - 1) / Baud;
}

QByteArray bytesOf(std::initializer_list<quint8> values) {
  QByteArray bytes;
  for (const quint8 value : values) bytes.append(char(value));
  return bytes;
}

// Appends the check byte of a service reply: the exclusive-or of every byte before it.
QByteArray withCheck(QByteArray bytes) {
  quint8 check = 0;
  for (const char byte : bytes) check ^= quint8(byte);
  bytes.append(char(check));
  return bytes;
}

QByteArray readyReply() {
  return withCheck(bytesOf({StatusCommand, 0x00}));
}
QByteArray busyReply() {
  return withCheck(bytesOf({BusyCommand, 0x00}));
}

// A block that runs past the end of the image continues at its start, so a read never leaves the
// image as long as the image holds ImageSize bytes.
QByteArray wrappedRead(const QByteArray& image, quint16 address, int length) {
  QByteArray bytes;
  bytes.reserve(length);
  for (int i = 0; i < length; ++i) bytes.append(image.at((address + i) % ImageSize));
  return bytes;
}

void wrappedWrite(QByteArray& image, quint16 address, const QByteArray& bytes) {
  for (int i = 0; i < bytes.size(); ++i) image[(address + i) % ImageSize] = bytes.at(i);
}

QString faultName(InjectedFault::Kind kind) {
  switch (kind) {
    case InjectedFault::Kind::Silent:
      return QStringLiteral("silent");
    case InjectedFault::Kind::Garbage:
      return QStringLiteral("garbage");
    case InjectedFault::Kind::Short:
      return QStringLiteral("short");
    case InjectedFault::Kind::Nak:
      return QStringLiteral("nak");
    case InjectedFault::Kind::Late:
      return QStringLiteral("late");
    case InjectedFault::Kind::Lie:
      return QStringLiteral("lie");
    case InjectedFault::Kind::Long:
      return QStringLiteral("long");
  }
  return QString();
}

}  // namespace

SimulatedRadio::SimulatedRadio(const RadioOptions& options, QObject* parent)
    : QObject(parent), options_(options), memory_(erased(ImageSize)) {
  // Received words are compared byte for byte with this upper-case form, while the replies send
  // the word in lower case. The sample goes in after the identity blocks because it holds no
  // model, band or password of its own.
  options_.handshakeWord = options_.handshakeWord.toUpper();
  setModel(options_.model);
  setBand(options_.band);
  setPassword(options_.password);
  if (options_.sample) loadSample();
  serviceMemory_ = defaultServiceImage();

  clock_.start();
  connect(&rxTimer_, &DueTimer::timeout, this, &SimulatedRadio::takeArrivedBytes);
  connect(&txTimer_, &DueTimer::timeout, this, &SimulatedRadio::flushDue);
}

void SimulatedRadio::attach(SerialPortDevice& port) {
  // Both old connections go first. Otherwise a second attach would leave the former port still
  // triggering reads, and replies would be written once per connection.
  disconnect(portIn_);
  disconnect(portOut_);
  port_ = &port;
  if (auto* memoryPort = qobject_cast<MemoryPort*>(&port))
    memoryPort->setAlwaysOpen(true);
  else if (!port.isOpen())
    port.open();
  portIn_ = connect(&port, &SerialPortDevice::readyRead, this, [this] {
    if (port_) receive(port_->readAll());
  });
  portOut_ = connect(this, &SimulatedRadio::transmit, &port, [this](const QByteArray& bytes) {
    if (port_) port_->write(bytes);
  });
}

// Replaces the whole image, model, band and password blocks included, so an identity that must
// survive has to be set again afterwards. Any other size is refused, because the wrapped reads and
// writes index up to ImageSize - 1.
bool SimulatedRadio::setMemory(const QByteArray& image) {
  if (image.size() != ImageSize) return false;
  memory_ = image;
  return true;
}

QByteArray SimulatedRadio::block(quint16 address, int length) const {
  return wrappedRead(memory_, address, length);
}

void SimulatedRadio::setBlock(quint16 address, const QByteArray& bytes) {
  wrappedWrite(memory_, address, bytes);
}

bool SimulatedRadio::setServiceMemory(const QByteArray& image) {
  if (image.size() != ImageSize) return false;
  serviceMemory_ = image;
  return true;
}

QByteArray SimulatedRadio::serviceBlock(quint16 address, int length) const {
  return wrappedRead(serviceMemory_, address, length);
}

void SimulatedRadio::setServiceBlock(quint16 address, const QByteArray& bytes) {
  wrappedWrite(serviceMemory_, address, bytes);
}

void SimulatedRadio::setModel(std::optional<int> model) {
  setBlock(ModelIdAddress, model ? modelIdBlock(*model) : erased());
}

void SimulatedRadio::setBand(std::optional<BandEdges> band) {
  setBlock(BandAddress, band ? bandBlock(band->low, band->high) : erased());
}

void SimulatedRadio::setPassword(const std::optional<QString>& digits) {
  setBlock(PasswordAddress, digits ? passwordBlock(*digits) : erased());
}

void SimulatedRadio::loadSample() {
  for (const ImageBlock& block : sampleBlocks()) setBlock(block.address, block.bytes);
}

// Empties the records only. The frame count goes on, so trace numbers and a fault waiting for
// frame N are not affected.
void SimulatedRadio::clearLog() {
  frames_.clear();
  writes_.clear();
  serviceWrites_.clear();
}

void SimulatedRadio::receive(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  if (!options_.pace) {
    lineNowNs_ = now();
    take(bytes);
    return;
  }
  // Each byte is taken only when the line would have delivered it. A burst begins when bytes
  // find the line idle; while it lasts, the bytes that come queue up behind it.
  const qint64 t = now();
  // Two bytes arriving at time 0 on an idle line fall due at 1041667 and 2083334 ns. A byte that
  // comes at 1500000 finds the line still taken and becomes the third of the burst, due at
  // 3125000.
  if (t >= rxLineFreeNs_) {
    rxBurstStartNs_ = t;
    rxBurstBytes_ = 0;
  }
  for (const char byte : bytes)
    arriving_.append({rxBurstStartNs_ + lineTimeNs(++rxBurstBytes_), byte});
  rxLineFreeNs_ = arriving_.last().dueNs;
  // A running timer already waits for the front of the queue, which is due before anything just
  // added. Without one, this call takes what is due and starts the timer for the rest.
  if (!rxTimer_.isActive()) takeArrivedBytes();
}

void SimulatedRadio::takeArrivedBytes() {
  const qint64 t = now();
  while (!arriving_.isEmpty() && arriving_.first().dueNs <= t) {
    // One byte at a time, each at its own moment on the line: a frame is answered from the
    // moment its last byte arrived even when the radio woke late for several bytes.
    const Arriving byte = arriving_.takeFirst();
    lineNowNs_ = byte.dueNs;
    take(QByteArray(1, byte.byte));
  }
  if (!arriving_.isEmpty()) rxTimer_.start(arriving_.first().dueNs - now());
}

void SimulatedRadio::take(const QByteArray& bytes) {
  // The echo skips the outgoing queue and leaves before the input is examined, so the sender sees
  // its own bytes ahead of the reply to them.
  if (options_.echo) emit transmit(bytes);
  input_ += bytes;
  processInput();
}

void SimulatedRadio::processInput() {
  int dropped = 0;
  while (!input_.isEmpty()) {
    // Measured afresh for each frame, since the one just handled may have switched the mode. In
    // programming mode 00 00 52 00 40 08 drops two bytes, logs them once and then handles the
    // read.
    const int length = frameLength();
    if (length == 0) break;  // the frame's remaining bytes are still on their way
    if (length < 0) {
      input_.remove(0, 1);
      ++dropped;
      continue;
    }
    if (dropped > 0) {
      emit frameLogged(QStringLiteral("dropped %1 byte(s) that start no frame").arg(dropped));
      dropped = 0;
    }
    const QByteArray frame = input_.left(length);
    // The frame leaves the input before it is handled, so bytes received while its signals run
    // cannot make it be handled twice.
    input_.remove(0, length);
    handleFrame(frame);
  }
  if (dropped > 0)
    emit frameLogged(QStringLiteral("dropped %1 byte(s) that start no frame").arg(dropped));
}

// The length of the frame at the front of the input: 0 while it may still be completed by
// bytes to come, -1 when its first byte starts no frame.
int SimulatedRadio::frameLength() const {
  const int have = int(input_.size());
  const quint8 first = byteAt(input_, 0);

  // Handshakes and end frames are recognised in both modes, ahead of the mode's own commands, so a
  // handshake can switch the mode at a frame boundary.
  if (first == HandshakeStart) {
    if (have < 2) return 0;
    const int wordAt = byteAt(input_, 1) == ServiceHandshakeMark ? 2 : 1;
    const QByteArray word = options_.handshakeWord.toLatin1();
    const int length = wordAt + int(word.size());
    // Compares whatever has arrived so far, so a wrong letter is rejected at once instead of after
    // the full length. With the word TARVOS, 02 54 41 waits for more, but 02 54 00 gives -1.
    for (int i = wordAt; i < std::min(have, length); ++i)
      if (input_.at(i) != word.at(i - wordAt)) return -1;
    return have < length ? 0 : length;
  }
  if (first == EndCommand) {
    if (have < 2) return 0;
    if (byteAt(input_, 1) == EndTail) return 2;
    if (byteAt(input_, 1) != CloseMark) return -1;
    if (have < 3) return 0;
    return byteAt(input_, 2) == EndTail ? 3 : -1;
  }
  return serviceMode_ ? serviceFrameLength() : programmingFrameLength();
}

int SimulatedRadio::programmingFrameLength() const {
  const int have = int(input_.size());
  const quint8 first = byteAt(input_, 0);
  if (first != ReadCommand && first != WriteCommand) return -1;
  if (have < ReadRequestSize) return 0;
  // The fourth byte must be 08 for reads and writes alike. If it is not, only the first byte is
  // dropped and the search resumes at the next, so a real frame inside the noise can still be
  // found.
  if (byteAt(input_, 3) != BlockLength) return -1;
  if (first == ReadCommand) return ReadRequestSize;
  return have < ProgrammingWriteSize ? 0 : ProgrammingWriteSize;
}

int SimulatedRadio::serviceFrameLength() const {
  const int have = int(input_.size());
  const quint8 first = byteAt(input_, 0);
  if (first != StatusCommand && first != AgingCommand && first != SupplyCommand &&
      first != WriteCommand && first != ReadCommand)
    return -1;
  if (have < 2) return 0;
  // Counts the bytes that follow it. A write 57 05 00 40 AA BB CC has two address bytes and three
  // data bytes, which makes 5, and a frame length of 7.
  const int count = byteAt(input_, 1);

  int length = 0;
  switch (first) {
    case StatusCommand:
      return count == 0 ? 2 : -1;
    case AgingCommand:
      if (count != AgingCount) return -1;
      length = 2 + count;
      break;
    case SupplyCommand:
      if (count != AddressedCount) return -1;
      length = 2 + count;
      break;
    case WriteCommand:
      // At least one data byte and at most 32, so the count runs from 3 to 34. Without the upper
      // limit a stray 57 FF would hold up the input until 257 bytes had come.
      if (count < AddressedCount || count > 2 + MaxServiceData) return -1;
      length = 2 + count;
      break;
    case ReadCommand:
      if (count != AddressedCount) return -1;
      if (have < 5) return 0;
      if (byteAt(input_, 4) < 1 || byteAt(input_, 4) > MaxServiceData) return -1;
      return 5;
  }
  return have < length ? 0 : length;
}

// In service mode a count byte stands between command and address, hence offset 2 instead of 1.
// This must run before answer(), which may change the mode.
std::optional<quint16> SimulatedRadio::frameAddress(const QByteArray& frame) const {
  const quint8 first = byteAt(frame, 0);
  if (first != ReadCommand && first != WriteCommand) return std::nullopt;
  return wordAt(frame, serviceMode_ ? 2 : 1);
}

bool SimulatedRadio::faultFires(const QByteArray& frame) {
  if (!options_.fault || faultSpent_) return false;
  const InjectedFault& fault = *options_.fault;
  const auto address = frameAddress(frame);
  // A lie is about a write: the read of the same block that comes first leaves it waiting.
  const bool writesOnly = fault.writesOnly || fault.kind == InjectedFault::Kind::Lie;
  // Only the address a request starts at counts: a longer service read from 0040 does not set off
  // a fault aimed at 0048.
  const bool named = fault.address && address && *address == *fault.address &&
                     (!writesOnly || byteAt(frame, 0) == WriteCommand);
  const bool hit = (fault.frameNumber && *fault.frameNumber == frameCount_) || named;
  if (hit) faultSpent_ = true;
  return hit;
}

void SimulatedRadio::handleFrame(const QByteArray& frame) {
  ++frameCount_;
  if (options_.keepFrames) frames_.append(hexText(frame));
  // Taken before answer(), so a handshake is logged under the mode it arrived in.
  const QString mode = serviceMode_ ? QStringLiteral("service") : QStringLiteral("programming");
  const bool faulty = faultFires(frame);
  // Without a fault the kind is only a placeholder, so it must be tested together with `faulty`.
  const auto kind = faulty ? options_.fault->kind : InjectedFault::Kind::Silent;
  const QString faultNote =
      faulty ? QStringLiteral(" [fault: %1]").arg(faultName(kind)) : QString();

  if (faulty && kind == InjectedFault::Kind::Silent) {
    // The radio never heard this frame: nothing is stored and nothing answered.
    emit frameLogged(QStringLiteral("#%1 %2 %3 -> (not taken)%4")
                         .arg(frameCount_)
                         .arg(mode, hexText(frame), faultNote));
    return;
  }

  // The other faults spoil or delay the reply only: the write is still stored and a handshake
  // still switches the mode.
  const bool dropWrite =
      faulty && (kind == InjectedFault::Kind::Nak || kind == InjectedFault::Kind::Lie);
  const Reply reply = answer(frame, dropWrite);
  QByteArray out = reply.bytes;
  int turnaroundMs = options_.latencyMs;
  if (faulty) {
    switch (kind) {
      case InjectedFault::Kind::Garbage:
        for (char& byte : out) byte = char(~quint8(byte));
        break;
      case InjectedFault::Kind::Short:
        // Half of a one-byte acknowledgement is 0 bytes, so that reply vanishes and is logged as
        // no reply.
        out.truncate(out.size() / 2);
        break;
      case InjectedFault::Kind::Nak:
        // A frame that gets no reply, such as an end command, gets no refusal either.
        if (!out.isEmpty()) out = bytesOf({Refusal});
        break;
      case InjectedFault::Kind::Late:
        turnaroundMs = std::max(turnaroundMs, LateReplyMs);
        break;
      case InjectedFault::Kind::Long:
        out += out.left(LongReplyExtraBytes);
        break;
      case InjectedFault::Kind::Silent:
      case InjectedFault::Kind::Lie:  // the usual reply: the write was dropped in answer()
        break;
    }
  }

  emit frameLogged(QStringLiteral("#%1 %2 %3 -> %4%5")
                       .arg(frameCount_)
                       .arg(mode, traced(frame, reply.requestDataAt, reply.address),
                            out.isEmpty() ? QStringLiteral("(no reply)")
                                          : traced(out, reply.replyDataAt, reply.address),
                            faultNote));
  send(out, turnaroundMs);
}

SimulatedRadio::Reply SimulatedRadio::answer(const QByteArray& frame, bool dropWrite) {
  Reply reply;
  const quint8 first = byteAt(frame, 0);
  const QByteArray word = options_.handshakeWord.toLower().toLatin1();

  if (first == HandshakeStart) {
    if (frame.size() > 1 && byteAt(frame, 1) == ServiceHandshakeMark) {
      serviceMode_ = true;
      // Refilled by each service handshake. With a count of 2, the first two status requests get
      // 09 00 09 and the third gets 06 00 06.
      busyLeft_ = options_.busyCount;
      reply.bytes = withCheck(bytesOf({Acknowledge, ServiceHandshakeMark}) + word);
    } else {
      serviceMode_ = false;
      reply.bytes = bytesOf({Acknowledge}) + word;
    }
    return reply;
  }
  if (first == EndCommand) {
    // The two-byte end frame 64 6F leaves the mode as it is. Both forms return an empty reply, for
    // which send() does nothing.
    if (frame.size() == 3) serviceMode_ = false;  // 64 01 6F
    return reply;
  }

  if (!serviceMode_) {
    reply.address = wordAt(frame, 1);
    if (first == ReadCommand) {
      // The reply has the layout of a write frame: 52 00 40 08 is answered by 57 00 40 08 and the
      // eight bytes stored there.
      reply.bytes = frame.left(3) + bytesOf({BlockLength}) + block(reply.address, BlockSize);
      reply.bytes[0] = char(WriteCommand);
      reply.replyDataAt = ReadReplyDataAt;
      return reply;
    }
    // Set even when the write is dropped, because the trace needs the data's position to mask
    // password bytes.
    reply.requestDataAt = WriteDataAt;
    if (!dropWrite) {
      setBlock(reply.address, frame.mid(WriteDataAt, BlockSize));
      if (options_.keepFrames) writes_.append(reply.address);
      emit memoryWritten(reply.address);
    }
    reply.bytes = bytesOf({Acknowledge});
    return reply;
  }

  switch (first) {
    case StatusCommand:
      if (busyLeft_ > 0) {
        --busyLeft_;
        reply.bytes = busyReply();
      } else {
        reply.bytes = readyReply();
      }
      break;
    case AgingCommand:
      reply.bytes = readyReply();
      break;
    case SupplyCommand: {
      // Comes to 20 bytes: the answer code, four readings, 14 zeros and the check byte. The
      // default readings cancel out under exclusive-or, so their check byte is 54.
      QByteArray answer = bytesOf({SupplyAnswer});
      for (const quint8 reading : options_.supply) answer.append(char(reading));
      answer += QByteArray(SupplyPadding, 0);
      reply.bytes = withCheck(answer);
      break;
    }
    case WriteCommand: {
      const quint16 address = wordAt(frame, 2);
      if (!dropWrite) {
        setServiceBlock(address, frame.mid(4));
        if (options_.keepFrames) serviceWrites_.append(address);
        emit serviceMemoryWritten(address);
      }
      reply.bytes = readyReply();
      break;
    }
    case ReadCommand: {
      const quint16 address = wordAt(frame, 2);
      const int length = byteAt(frame, 4);
      // The count covers address and data but not the check byte: reading 8 bytes gives 57 0A, the
      // address, the data and the check, 13 bytes in all.
      reply.bytes = withCheck(bytesOf({WriteCommand, quint8(length + 2)}) + frame.mid(2, 2) +
                              serviceBlock(address, length));
      break;
    }
  }
  return reply;
}

void SimulatedRadio::send(const QByteArray& reply, int turnaroundMs) {
  if (reply.isEmpty()) return;
  // The turnaround runs from the moment the request was complete on the line.
  qint64 start = lineNowNs_ + qint64(turnaroundMs) * NsPerMs;
  if (options_.pace) {
    // The reply's bytes follow each other at the line's pace, after whatever is still on it.
    start = std::max(start, txLineFreeNs_);
    // Each byte is queued at the moment its stop bit would end, so the first one leaves a full
    // byte time after `start`.
    for (int k = 0; k < reply.size(); ++k)
      outgoing_.append({start + lineTimeNs(k + 1), reply.mid(k, 1)});
    txLineFreeNs_ = outgoing_.last().dueNs;
  } else {
    // Replies keep their order: one held back (late) holds back those after it.
    if (!outgoing_.isEmpty()) start = std::max(start, outgoing_.last().dueNs);
    // The direct way out is open only while nothing is queued; otherwise this reply would overtake
    // one that is still held back.
    if (turnaroundMs == 0 && outgoing_.isEmpty()) {
      emit transmit(reply);
      return;
    }
    outgoing_.append({start, reply});
  }
  // New entries are never due before those already queued, so a running timer needs no change.
  if (!txTimer_.isActive()) scheduleTransmit();
}

void SimulatedRadio::scheduleTransmit() {
  if (!outgoing_.isEmpty()) txTimer_.start(outgoing_.first().dueNs - now());
}

// Everything due by now goes out in one piece, in order, even if the timer woke late. What is left
// gets a new start of the timer.
void SimulatedRadio::flushDue() {
  const qint64 t = now();
  QByteArray due;
  while (!outgoing_.isEmpty() && outgoing_.first().dueNs <= t) due += outgoing_.takeFirst().bytes;
  if (!due.isEmpty()) emit transmit(due);
  scheduleTransmit();
}

// `dataAt` is the index of the first data byte, and a negative value turns masking off. In a
// programming write it is 4, so byte 6 belongs to address + 2. Header bytes stay readable, and
// addresses wrap just as they do when memory is read or written.
QString SimulatedRadio::traced(const QByteArray& bytes, int dataAt, quint16 address) const {
  QString text;
  for (int i = 0; i < bytes.size(); ++i) {
    const int offset = i - dataAt;
    const int at = (address + offset) % ImageSize;
    const bool secret =
        dataAt >= 0 && offset >= 0 && at >= PasswordAddress && at < PasswordAddress + BlockSize;
    text += secret ? QStringLiteral("**") : hexText(bytes.mid(i, 1));
  }
  return text;
}

}  // namespace q5::sim
