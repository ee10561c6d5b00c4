#pragma once
#include "WendleCore/Production/ShotList.h"

#include <QString>
#include <cstddef>

// The sentences of the Shots tab, in one place.
namespace wendle::ShotListWords {

QString shotList();                 // "Shot list", the title of an untitled board
// "12 shots · 3 scenes · 4 done"
QString counts(std::size_t shots, std::size_t scenes, std::size_t done);
QString table();                    // "Table"
QString storyboard();               // "Storyboard"
QString addShot();                  // "Add shot"
QString addScene();                 // "Add scene"
QString copyAsCsv();                // "Copy as CSV"
QString copied();                   // "Copied"
QString copyHelp();
QString noShotListYet();            // "No shot list yet"
QString emptyHelp();
QString addAShot();                 // "Add a shot"
QString addAScene();                // "Add a scene"
QString addAShotToScene(int index);  // "Add a shot to Scene 2" for index 1
QString noShotsInScene();           // "No shots in this scene yet."
QString removeSceneTitle();         // "Remove this scene?"
QString removeSceneMessage();
QString removeSceneAnd(std::size_t shots);  // "Remove scene and 3 shots"
QString cancel();                   // "Cancel"

// Scene header.
QString sceneNumber(int index);     // "Scene 2 ·" for index 1
QString titlePlaceholder();         // "Name"
QString location();                 // "Location"
QString dayPlaceholder();           // "Day, e.g. Wed 18 Nov"
QString doneOf(std::size_t done, std::size_t total);  // "2 of 5 done"
QString sceneMenu();                // "Scene", the menu button's name to the keyboard's users
QString groupBySetup();             // "Group shots by setup"
QString removeScene();              // "Remove scene…"

// Rows and tiles.
QString dragToMove();               // "Drag to move"
QString moveShot();                 // "Move shot", the handle's name to the keyboard's users
QString pickHelp();                 // the number's tool tip
QString whatsTheShot();             // "What's the shot?"
QString dash();                     // "—"
QString lengthPlaceholder();        // "0:00"
QString setupHelp();
QString dropAFrame();               // "Drop a frame"
QString frameWell();                // "Frame", the well's name to the keyboard's users
QString cropHelp();
// "Medium · Handheld · 35mm · 50 fps"; the frame rate only when not empty or 25.
QString detail(const Shot& shot);

// Tick, chip and menu.
QString markShot();                 // "Mark shot"
QString markNotShot();              // "Mark not shot"
QString must();                     // "Must"
QString mustOnHelp();
QString mustOffHelp();
QString makeOptional();             // "Make optional"
QString markMustHave();             // "Mark as must-have"
QString deleteShot();               // "Delete Shot"

// Progress strip.
QString progress(std::size_t done, std::size_t total);  // "4 of 12 done", "12 of 12 done · that's a wrap"
QString sharedToPhones();           // "Shared to phones"
QString sharedHelp();

// The column titles of the shot table, by position.
QString columnTitle(std::size_t position);

}  // namespace wendle::ShotListWords
