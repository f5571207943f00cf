#pragma once
// The sound output and the named waves loaded from "sound.dxg".
// (Placeholder until the sound effects land: loads nothing, plays nothing.)
#include <string>
#include <string_view>

class TDXSound {
 public:
  bool Initialized() const { return false; }
};

class TWaveCollectionItem {
 public:
  std::string Name;
  bool Looped = false;
  int MaxPlayingCount = 0;
  void Play(bool /*wait*/) {}
};

class TDXWaveList {
 public:
  explicit TDXWaveList(TDXSound* sound) : sound_(sound) {}
  void LoadFromFile(const std::string& /*fileName*/) {}
  TWaveCollectionItem& Find(std::string_view name);
  size_t Count() const { return 0; }

 private:
  TDXSound* sound_;
};
