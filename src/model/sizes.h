// Maximum sizes of the program-wide tables.
#pragma once

namespace korva {

constexpr int MXLCASE = 100;   // load cases
constexpr int MXLCOMB = 100;   // load combinations
constexpr int MXCMEM = 100;    // member cases of one combination
constexpr int MXPILE = 2000;   // piles (pile-group rows of the input)
constexpr int MXPSLOT = 2001;  // per-pile slots: the piles and, after the last, the embedded cap
constexpr int MXSLAYIN = 20;   // soil layers of the input
constexpr int MXSLAY = 40;     // soil layers of the working tables
constexpr int MXPPROPIN = 50;  // pile properties of the input
constexpr int MXPPROP = 102;   // pile properties of the working tables
constexpr int MXPSEC = 20;     // sections of one pile property
constexpr int MXXSECT = 100;   // cross sections
constexpr int MXDLSET = 2000;  // distributed-load sets
constexpr int MXDLPT = 101;    // points of one distributed-load set
constexpr int MXNODE = 107;    // node slots of one pile
constexpr int MXINC = 100;     // increments of one pile property
constexpr int NQUANT = 25;     // result quantities per node

// Node positions of a pile's node arrays (lateral solvers, p-y routines,
// axial march, result blocks, PNVAL and the envelopes): node k (1 at the
// head, NINC + 1 at the tip) lies at position k + NODOFF, so the head is at
// position 1 + NODOFF; the positions around the real nodes hold the
// imaginary nodes of the difference scheme.
constexpr int NODOFF = 3;

}  // namespace korva
