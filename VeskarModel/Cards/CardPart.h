#pragma once

// What of a card changed, as its work says when it lands: the registry tells
// its listeners which part of which card to look at again.
enum class CardPart {
    check,          // its check and the verdict judged from it
    reading,        // how many of its files settling has read
    readingBytes,   // how many of their bytes
    copying,        // its copy's progress, and whether its copy is being planned
    copyWaiting,    // the drive whose earlier copy its copy waits for
    copyPlan,       // its copy plan
    uncopyable,     // the suggested folders its copy can no longer go to
    facts,          // what the catalog and its copy target said when last read
    askingTarget,   // whether the user is asked which working drive it copies to
    target,         // the working drive it copies to, and why
    sameDayShoots,  // the projects of its day on its working drive
    waitingShoot,   // the new project waiting for its working drive
};
