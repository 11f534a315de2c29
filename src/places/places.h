#pragma once

// Every place the program reads or writes, worked out in one spot from the
// XDG base directory rules: an unset or empty variable takes its default, and
// a relative path in any of them is ignored (so XDG_DATA_DIRS of relative
// entries only still means /usr/local/share and /usr/share).
//
//   set folders        ./q_mat, $XDG_DATA_HOME/mirevo/q_mat, DIR/mirevo/q_mat
//                      for each DIR of $XDG_DATA_DIRS and the installed one
//   user's set folder  $XDG_DATA_HOME/mirevo/q_mat, where imports go
//   drafts             $XDG_STATE_HOME/mirevo
//   settings           $XDG_CONFIG_HOME/mirevo
//   previews           $XDG_RUNTIME_DIR (else the temporary folder), in a
//                      private folder of each run
//   program data       NAME beside the program, then mirevo/NAME in the data
//                      folders and in the folder this build installs into

#include <filesystem>
#include <string_view>
#include <vector>

namespace mirevo::places {

// The user's home folder: $HOME when absolute, else the password database's.
std::filesystem::path home();

// $XDG_DATA_HOME, or ~/.local/share.
std::filesystem::path data_home();
// $XDG_DATA_DIRS, or /usr/local/share and /usr/share.
std::vector<std::filesystem::path> data_dirs();
// $XDG_STATE_HOME, or ~/.local/state.
std::filesystem::path state_home();
// $XDG_CONFIG_HOME, or ~/.config.
std::filesystem::path config_home();
// $XDG_RUNTIME_DIR; else $TMPDIR, else /tmp.
std::filesystem::path runtime_dir();

// The folders searched for set files, in order. The first is relative: q_mat
// of the current folder; the last is the installed data folder's, unless a
// data folder already named it.
std::vector<std::filesystem::path> set_folders();
// The user's own set folder, second of set_folders(): where imports go.
std::filesystem::path user_set_folder();
// Where the drafts of passes are kept.
std::filesystem::path draft_folder();
// Where remembered settings are kept.
std::filesystem::path config_folder();
// Where each run makes its private folder for the previews of the user's own page.
std::filesystem::path preview_base();

// The folders searched for the program's own data `name` (for example
// tem_mat), in order: beside the program in `program_folder` (found by the
// caller), then mirevo/NAME in data_home(), each of data_dirs() and the
// installed data folder of this build, without repeats.
std::vector<std::filesystem::path> program_data_folders(const std::filesystem::path& program_folder,
                                                        std::string_view name);

// The data folder this build installs into, found from the running program's
// own folder, so that an installed tree finds its data under any prefix;
// empty when the build names none or the program's path is unknown.
std::filesystem::path installed_data_dir();

}  // namespace mirevo::places
