// SongCheck: whether a listed song can be played, as the menus ask before they offer it — its
// music track "SongData/<song>_Inst" is there (found, not decoded: the menus do not decode every
// song when they open; a track that then fails to decode stops only that match), at least one of
// its charts "SongData/<song>_<difficulty>" is there, and every chart that is there imports as a
// match imports it. The answer is one line saying what is wrong, or nothing.
#pragma once

#include "engine/resources/Resources.h"
#include "menus/GlobalDataManager.h"

#include <string>

namespace bopper {

// Empty when the song can be played.
std::string CheckSong(const Resources& resources, const std::string& songId);

// The check for GlobalDataManager::SetSongCheck; `resources` must outlive it.
GlobalDataManager::SongCheck MakeSongCheck(const Resources& resources);

}  // namespace bopper
