#include "document/Document.h"

TDocument Document;

TChunkRecord& TDocument::Chunk(int number)
{
    const auto index = static_cast<std::size_t>(number);
    if (Chunks.size() <= index)
        Chunks.resize(index + 1);
    return Chunks[index];
}

TPatternRun TDocument::RunOf(int number) const
{
    const auto index = static_cast<std::size_t>(number);
    return number >= 0 && index < Runs.size() ? Runs[index] : TPatternRun::Classified;
}

const TBoardRule& TChunkRecord::Rule()
{
    if (!FRule)
        FRule = std::make_unique<TBoardRule>(Pattern.RuleText ? BoardRuleOf(*Pattern.RuleText)
                                                              : FindBoardRule(ProseText, Format));
    if (FRule->Runs() && Pattern.HighestState() >= FRule->StateCount()) {
        FRule->Problem = "The pattern has cells of " + std::to_string(Pattern.HighestState() + 1) + " states, which the "
            + std::to_string(FRule->StateCount()) + "-state rule " + FRule->Text + " cannot run.";
        FRule->Rule.reset();
        FRule->States.reset();
    }
    return *FRule;
}
