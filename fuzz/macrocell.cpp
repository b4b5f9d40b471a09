// Fuzzes the macrocell readers: any text is read or refused with MacrocellError, never a crash or
// a hang. As a list of state cells (up to a limit) it must agree with the tree. A pattern read is
// loaded into a quadtree in a small budget; its population, boxes and
// (when small) cells are read, it is written and read back to the same tree, and stepped a few
// generations, which may run out of room but must not fail otherwise.

#include "FuzzSupport.h"

#include "life/Macrocell.h"
#include "life/QuadUniverse.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<life::StateMacrocell> listed;
    try {
        listed = life::ReadStateMacrocell(text, 4096);
    } catch (const life::MacrocellError&) {
    }
    life::Macrocell macrocell;
    try {
        macrocell = life::ReadMacrocell(text);
    } catch (const life::MacrocellError&) {
        return 0;
    }
    life::QuadUniverse universe;
    universe.SetMemoryBudget(std::size_t{8} << 20);
    // A file may name a rule that only the tiles run (B0, a bounded grid): its cells are read all
    // the same, and the quadtree holds them under Conway's rule.
    if (life::QuadUniverse::Runs(macrocell.PatternRule))
        universe.SetRule(macrocell.PatternRule);
    universe.Load(macrocell.Pattern);
    FUZZ_CHECK(universe.WideGeneration() == macrocell.Pattern.Generation);

    const life::WideRect wide = universe.WideBoundingBox();
    FUZZ_CHECK((wide.Width == 0) == universe.Empty());
    const life::Rect box = universe.BoundingBox();
    if (universe.InWindow() && universe.Population() <= 4096) {
        const std::vector<life::Cell> cells = universe.LiveCells();
        FUZZ_CHECK(cells.size() == universe.Population());
        FUZZ_CHECK(listed && listed->Cells.size() == cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            FUZZ_CHECK(listed->Cells[i].X == cells[i].X && listed->Cells[i].Y == cells[i].Y && listed->Cells[i].State == 1);
        FUZZ_CHECK(box.Width == static_cast<std::int64_t>(wide.Width) && box.Left == static_cast<std::int32_t>(wide.Left));
        life::QuadUniverse fromCells;
        fromCells.Load(cells);
        FUZZ_CHECK(fromCells.LiveCells() == cells);
    }

    const life::QuadPattern saved = universe.Save();
    const life::Macrocell again = life::ReadMacrocell(life::WriteMacrocell(universe));
    FUZZ_CHECK(again.PatternRule == universe.CurrentRule());
    FUZZ_CHECK(again.Pattern.Generation == saved.Generation);
    FUZZ_CHECK(again.Pattern.Nodes.size() == saved.Nodes.size());
    life::QuadUniverse reread;
    reread.Load(again.Pattern);
    FUZZ_CHECK(reread.PopulationText() == universe.PopulationText());
    FUZZ_CHECK(reread.WideBoundingBox() == wide);

    try {
        universe.Step(1 + (size & 7));
    } catch (const life::PatternTooLarge&) {
    }
    return 0;
}
