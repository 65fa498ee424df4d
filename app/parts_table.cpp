// The parts table: which functions make each part of the show, by id. Play order is
// 10, 8, 6, 3, 12, 5, 7, 9, 2, 11, then 1 (quit) or 10 again when looping.
#include "app/show_director.h"
#include "parts/parts.h"

namespace {

void NoPart(ShowDirector&) {}

}  // namespace

const std::array<PartEntry, 12> kPartsTable{{
    {1, NoPart, QuitInit, NoPart},
    {2, PlaceholderRun, PlaceholderInit, NoPart},
    {3, PlaceholderRun, PlaceholderInit, NoPart},
    {4, NoPart, NoPart, NoPart},  // reserved: nothing switches to it
    {5, PlaceholderRun, PlaceholderInit, NoPart},
    {6, PlaceholderRun, PlaceholderInit, NoPart},
    {7, PlaceholderRun, PlaceholderInit, NoPart},
    {8, PlaceholderRun, PlaceholderInit, NoPart},
    {9, PlaceholderRun, PlaceholderInit, NoPart},
    {10, PlaceholderRun, PlaceholderInit, NoPart},
    {11, PlaceholderRun, PlaceholderInit, NoPart},
    {12, PlaceholderRun, PlaceholderInit, NoPart},
}};
