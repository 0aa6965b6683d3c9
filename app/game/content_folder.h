#pragma once
// Where the game's data files are, and whether the folder found is fit to start from.
//
// The folder, in this order:
//   1. --content DIR, when given (nothing else is tried then);
//   2. the installed content beside the executable, ../share/crude-courier from its folder,
//      when that folder is there;
//   3. the content/ folder of the source tree the build came from (a build run from its build
//      folder reads the files being edited).
// When neither 2 nor 3 is there, the one this executable would use is named: the build's for
// an executable inside its build folder, else the installed one.

#include <filesystem>
#include <string>

struct ContentPlaces {
    std::filesystem::path executable;     // this program, resolved; empty when unknown
    std::filesystem::path buildFolder;    // the folder the program was built in
    std::filesystem::path sourceContent;  // the source tree's content folder
    std::filesystem::path installed;      // relative to the executable's folder
};

// The places compiled into this program, and its own location.
ContentPlaces builtInContentPlaces();

// The content folder to use; `option` is --content's value (empty when not given). An
// executable whose location is unknown takes the source tree's content.
std::filesystem::path chooseContentFolder(const std::string& option, const ContentPlaces& places);

// Whether the folder can start the game: it is a folder, its build list loads and every scene
// it lists is readable JSON. False with one line in `error` naming the folder and the file.
bool checkContentFolder(const std::filesystem::path& folder, std::string& error);
