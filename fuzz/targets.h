#pragma once
// What each fuzzer does with one input, shared by the libFuzzer programs and
// by the test that replays every input that ever made one of them fail.
// Each returns normally for any bytes; a crash, a sanitizer report or a hang
// is the finding.

#include <cstddef>
#include <cstdint>
#include <string>

namespace dusk::fuzz {

/// Where prefabs and scenes named by the input are looked up (the game's
/// content by default).
void setContentDir(const std::string& dir);

/// The bytes as a scene file, then as a prefab file.
void loadScene(const uint8_t* data, size_t size);
/// The bytes as a scene file; when it loads, a few engine frames of it.
void loadAndRun(const uint8_t* data, size_t size);
/// The bytes as an input script, with every command the game offers.
void readInput(const uint8_t* data, size_t size);

}  // namespace dusk::fuzz
