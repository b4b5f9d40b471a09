#pragma once
// The document as pictures: every board view's bitmap, and the whole scroll content.

#include <string>
#include <vector>

class TForm1;

// What went wrong while writing pictures, one message each, and notes about what was written. A
// picture that failed is not left behind, not even in part.
struct TPictureReport {
    std::vector<std::string> Failures;
    std::vector<std::string> Notes;
    // Whether one of the failures was for want of memory.
    bool OutOfMemory = false;
};

// Writes the bitmap of every board view of 1 or more pixels, exactly as the view holds it, as
// folder/N.png for chunk N. The folder is made when missing. A picture of more than 64 Mi pixels
// is refused, and the other boards are still written.
void WriteBoards(const std::string& folder, TPictureReport& report);

// Writes the scroll box's whole content, every chunk at its place, as one PNG. A document larger
// than Qt can paint in one image is cut to its top-left part, with a note saying so; a picture
// of more than 64 Mi pixels, cut or not, is refused.
void WriteContent(const TForm1& form, const std::string& fileName, TPictureReport& report);
