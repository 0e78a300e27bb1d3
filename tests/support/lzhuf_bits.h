#pragma once
// LZHUF streams written by hand: strings of '0' and '1' in the order the decoder reads them.

#include <cstdint>
#include <string>
#include <vector>

namespace korvant {

// The code of tree position `position` in the starting tree. It follows from the tree's
// shape: node 314 + m joins the nodes 2m and 2m + 1 (bit 0 for the even one), up to the
// root 626.
std::string StartCode(unsigned position);

// A match distance (0..4095, counted from the byte before): its upper six bits in their
// prefix code, then the lower six bits.
std::string DistanceCode(unsigned distance);

// The bits as bytes, the last one filled up with `pad`.
std::vector<uint8_t> Bytes(const std::string& bits, char pad = '0');

// The hand-written stream of "AAAB": the first 'A' at its starting place; the second after
// swapping with the last leaf (313); the third after swapping with the last internal node
// of count 2 (469); 'B' has not moved.
std::string AaabBits();

}  // namespace korvant
