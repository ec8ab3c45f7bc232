// A backend for tests that records what the model tells its peers: every peer keeps the
// last value of each of its properties (as text), and the backend keeps one journal of
// all peers' creations, destructions and calls in the order they happened.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/BackendChoice.h"

namespace ox::test {

// What one peer was told, kept after the peer is gone.
struct PeerRecord {
  PeerTraits traits;
  const ControlPeer* peer = nullptr;
  std::map<std::string, std::string> values;  // property -> last value
  bool alive = true;
};

std::string Join(const std::vector<std::string>& texts);
std::string ToText(const TRect& rect);
std::string ToText(const PeerFont& font);

class RecordingBackend : public Backend {
 public:
  std::unique_ptr<ControlPeer> CreatePeer(const PeerTraits& traits) override;

  // The records of the peers, the oldest first.
  const std::vector<std::unique_ptr<PeerRecord>>& Records() const { return records_; }
  // The record of the live peer of the component of that name, or null.
  PeerRecord* Live(const std::string& name) const;
  // The record of the control's live peer, or null.
  PeerRecord* Of(const TControl& control) const;
  // "create:<name>", "destroy:<name>", "<name>.<property>=<value>", in order; Take hands
  // it back and starts afresh.
  std::vector<std::string> journal;
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  // Called by the peers.
  void Note(PeerRecord& record, const std::string& property, const std::string& value);
  void Destroyed(PeerRecord& record);

 private:
  std::vector<std::unique_ptr<PeerRecord>> records_;
};

// Installs a backend while it lives and puts the null backend back afterwards.
class InstalledBackend {
 public:
  explicit InstalledBackend(Backend& backend) { InstallBackend(&backend); }
  ~InstalledBackend() { InstallBackend(nullptr); }
  InstalledBackend(const InstalledBackend&) = delete;
  InstalledBackend& operator=(const InstalledBackend&) = delete;
};

}  // namespace ox::test
