/*
 * Compares channels field by field and supplies the starting values of an added one; both equality
 * operators rest on fieldsOf, so a Channel field missing there would be ignored by them.
 */
#include "values/Channel.h"

#include <tuple>

namespace q5 {

namespace {

// The tuple holds references into c, so it must not outlive the channel.
auto fieldsOf(const Channel& c) {
  return std::tie(c.rxFrequency, c.rxTone, c.txFrequency, c.txTone, c.power, c.bandwidth, c.scanAdd,
                  c.busyLock, c.tailElimination, c.vox, c.pttId, c.companderScrambler);
}

}  // namespace

bool Channel::operator==(const Channel& other) const {
  return fieldsOf(*this) == fieldsOf(other);
}

// Both frequencies stay empty, so exists() is false until the caller fills rxFrequency.
Channel newChannel() {
  Channel channel;
  channel.rxTone = ChannelField<Tone>::of(Tone::none());
  channel.txTone = ChannelField<Tone>::of(Tone::none());
  channel.power = ChannelField<Power>::of(Power::High);
  channel.bandwidth = ChannelField<Bandwidth>::of(Bandwidth::Wide);
  channel.scanAdd = ChannelField<bool>::of(true);
  channel.busyLock = ChannelField<bool>::of(false);
  channel.tailElimination = ChannelField<bool>::of(true);
  channel.vox = ChannelField<bool>::of(false);
  channel.pttId = ChannelField<bool>::of(false);
  channel.companderScrambler = ChannelField<CompanderScrambler>::of(CompanderScrambler::Off);
  return channel;
}

}  // namespace q5
