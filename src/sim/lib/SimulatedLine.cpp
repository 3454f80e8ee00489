/*
 * Joins a terminal line to a simulated radio that can be swapped while the line stays up: received
 * bytes go to the current radio and its replies go back, both only while plugged_ is set.
 * prepare() must come before open(), since it builds the radio that the line's handlers use and
 * takes the start memories that plugIn() gives to later radios. Writes the radio stores are saved
 * to the kept image files as they happen, where a path is set.
 */
#include "SimulatedLine.h"

#include <QFileInfo>

#include "ImageFile.h"
#include "RadioMemory.h"
#include "SampleImage.h"
#include "SimulatedRadio.h"

namespace q5::sim {

namespace {

// Loads the image file at `path` when there is one; true when there is none.
bool loadKept(const QString& path, QByteArray& image, bool& loaded, QString& error) {
  loaded = !path.isEmpty() && QFileInfo::exists(path);
  return !loaded || loadImage(path, image, error);
}

}  // namespace

SimulatedLine::SimulatedLine(const LineSetup& setup, QObject* parent)
    : QObject(parent), setup_(setup) {
  connect(&line_, &TerminalLine::received, this, [this](const QByteArray& bytes) {
    if (plugged_) radio_->receive(bytes);
  });
  connect(&line_, &TerminalLine::failed, this, &SimulatedLine::failed);
}

// Defined here because the header only forward-declares SimulatedRadio, and destroying the
// unique_ptr needs the complete type.
SimulatedLine::~SimulatedLine() = default;

bool SimulatedLine::prepare(QString& error) {
  radio_ = makeRadio();
  // Radios of several lines are told apart from the start, unless a kept image already holds
  // the names and dates the radio was left with.
  bool ownIdentity = setup_.count > 1;

  QByteArray image;
  bool loaded = false;
  if (!loadKept(setup_.imagePath, image, loaded, error)) return false;
  if (loaded) {
    // A kept image is the radio's memory as it was left; options given now still apply to it.
    radio_->setMemory(image);
    // The sample overwrites the kept names and dates, so ownIdentity stays as it was; without the
    // sample the kept identity stands.
    if (setup_.options.sample)
      radio_->loadSample();
    else
      ownIdentity = false;
    if (setup_.modelGiven) radio_->setModel(setup_.options.model);
    if (setup_.bandGiven) radio_->setBand(setup_.options.band);
    if (setup_.passwordGiven) radio_->setPassword(setup_.options.password);
  }
  if (!loadKept(setup_.serviceImagePath, image, loaded, error)) return false;
  if (loaded) radio_->setServiceMemory(image);

  if (ownIdentity) giveIdentity(*radio_);
  // Taken after options, images and identity are applied, so a radio plugged in later starts from
  // here and not from what an earlier one wrote.
  startMemory_ = radio_->memory();
  startServiceMemory_ = radio_->serviceMemory();
  return true;
}

bool SimulatedLine::open(const QString& device, QString& error) {
  return device.isEmpty() ? line_.openPseudoTerminal(error) : line_.openDevice(device, error);
}

void SimulatedLine::unplug() {
  plugged_ = false;
  emit logged(numbered(QStringLiteral("unplugged")));
}

void SimulatedLine::plugIn() {
  ++generation_;
  std::unique_ptr<SimulatedRadio> fresh = makeRadio();
  fresh->setMemory(startMemory_);
  fresh->setServiceMemory(startServiceMemory_);
  giveIdentity(*fresh);
  // The old radio goes with whatever it still had to say.
  radio_ = std::move(fresh);
  plugged_ = true;
  emit logged(numbered(QStringLiteral("plugged in radio %1 (user name %2)")
                           .arg(serial())
                           .arg(QString::fromLatin1(serialUserName(serial())))));
  // Setting memories and blocks directly raises no memoryWritten, so without this call the files
  // would hold the old radio's contents until the new one is written to.
  saveImages();
}

bool SimulatedLine::saveImages() {
  // Both saves run before their results are combined, so a failure of the first does not skip the
  // second.
  const bool memorySaved = save(setup_.imagePath, radio_->memory());
  const bool serviceSaved = save(setup_.serviceImagePath, radio_->serviceMemory());
  return memorySaved && serviceSaved;
}

std::unique_ptr<SimulatedRadio> SimulatedLine::makeRadio() {
  auto radio = std::make_unique<SimulatedRadio>(setup_.options);
  SimulatedRadio* r = radio.get();
  connect(r, &SimulatedRadio::transmit, this, [this](const QByteArray& bytes) {
    if (plugged_) line_.send(bytes);
  });
  // Capturing the bare pointer holds because the connection ends when its sender, the same radio,
  // is destroyed.
  connect(r, &SimulatedRadio::memoryWritten, this,
          [this, r] { save(setup_.imagePath, r->memory()); });
  connect(r, &SimulatedRadio::serviceMemoryWritten, this,
          [this, r] { save(setup_.serviceImagePath, r->serviceMemory()); });
  connect(r, &SimulatedRadio::frameLogged, this,
          [this](const QString& line) { emit logged(numbered(line)); });
  return radio;
}

void SimulatedLine::giveIdentity(SimulatedRadio& radio) const {
  radio.setBlock(UserNameAddress, nameBlock(serialUserName(serial())));
  radio.setBlock(FactoryDateAddress, dateBlock(serialFactoryDate(serial())));
}

bool SimulatedLine::save(const QString& path, const QByteArray& image) {
  if (path.isEmpty()) return true;
  QString error;
  if (saveImage(path, image, error)) return true;
  emit problem(error);
  return false;
}

QString SimulatedLine::numbered(const QString& line) const {
  return setup_.count > 1 ? QStringLiteral("[%1] %2").arg(setup_.number).arg(line) : line;
}

}  // namespace q5::sim
