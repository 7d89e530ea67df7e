// The command line: the arguments set the controls of a window without widgets, the window's own
// SearchRun runs on them as if its button had been pressed, and the rows go out.
#include "app/command_line.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/command_line_options.h"
#include "app/headless_controls.h"
#include "app/history_recording.h"
#include "app/keyword_list.h"
#include "app/row_output.h"
#include "app/site_rank.h"
#include "platform/codepage.h"
#include "platform/own_files.h"
#include "platform/private_folder.h"
#include "search/result_history.h"
#include "search/search_run.h"
#include "search/service_session.h"
#include "search/settings_file.h"
#include "search/text_to_integer.h"

namespace app {

using platform::codepage::TextToUtf8;
using platform::codepage::Utf8ToText;
using search::NumberText;

namespace {

constexpr std::string_view kProgramName = "search-collector";

// The controls as a user would set them in the window for `keyword`. 选择框1 stays as it is: the
// list starts empty.
void SetControls(const CommandLineOptions& options, const std::string& keyword, HeadlessControls& controls) {
    controls.SetText(Control::编辑框1, Utf8ToText(keyword));
    controls.Choose(options.Source);
    controls.SetText(Control::编辑框4, Utf8ToText(options.Site));
    if (options.TimeWindow) {
        controls.Choose(*options.TimeWindow);
        if (*options.TimeWindow == Control::单选框5) {
            controls.SetDateValue(Control::日期框_起始, options.From);
            controls.SetDateValue(Control::日期框_截止, options.To);
        }
    }
    if (options.Blacklist) {
        controls.SetText(Control::编辑框3, Utf8ToText(*options.Blacklist));
    }
    if (options.ManualPage) {
        controls.Choose(Control::单选框EX4);
        controls.SetText(Control::编辑框2, NumberText(options.Page));
    } else {
        controls.Choose(Control::单选框EX5);
        controls.SetText(Control::编辑框5, NumberText(options.FirstPage));
        controls.SetText(Control::编辑框6, NumberText(options.LastPage));
    }
}

// The rows to the file or to standard output; false, with a message, when they could not be written.
bool WriteRows(const std::string& bytes, const std::optional<std::string>& outputFile,
               const CommandLineContext& context) {
    if (outputFile) {
        platform::files::ReplaceOptions replace;
        replace.Commit = context.Commit;
        // The argument's bytes name the file as the shell gave them.
        if (const std::error_code error =
                platform::files::WriteOrReplace(std::filesystem::path(*outputFile), bytes, replace)) {
            context.Err << kProgramName << ": cannot write " << *outputFile << ": " << error.message()
                        << '\n';
            return false;
        }
        return true;
    }
    context.Out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    context.Out.flush();
    if (!context.Out) {
        context.Err << kProgramName << ": cannot write the rows to standard output\n";
        return false;
    }
    return true;
}

// The keywords to search for: the one of --keyword, or those of --keywords-file; an empty list after
// a message when the file cannot be used.
std::vector<std::string> Keywords(const CommandLineOptions& options, std::ostream& err) {
    if (!options.KeywordsFile) {
        return {options.Keyword};
    }
    KeywordList list = ReadKeywordsFile(std::filesystem::path(*options.KeywordsFile));
    if (!list.Error.empty()) {
        err << kProgramName << ": cannot use the keywords file " << *options.KeywordsFile << ": "
            << list.Error << '\n';
    }
    return std::move(list.Keywords);
}

void NoteOutcome(search::RunOutcome& all, const search::RunOutcome& keyword) {
    all.PageFailed = all.PageFailed || keyword.PageFailed;
    all.VerificationAsked = all.VerificationAsked || keyword.VerificationAsked;
    all.NotAResultPage = all.NotAResultPage || keyword.NotAResultPage;
}

void ReportNotAResultPage(const search::RunOutcome& outcome, std::ostream& err) {
    err << kProgramName << ": the service answered with a page that is not a result page; "
        << (outcome.SavedAnswer ? "it is saved as " + outcome.SavedAnswer->string()
                                : std::string("it could not be saved"))
        << '\n';
}

// The rows of `keyword` as they go out: with what the history knew of each, and only the new ones
// when asked.
void AppendRows(const std::string& keyword, const std::vector<HeadlessControls::Row>& rows,
                const std::vector<std::optional<search::HistorySighting>>& sightings, bool newOnly,
                std::vector<OutputRow>& out) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const search::HistorySighting* sighting =
            i < sightings.size() && sightings[i] ? &*sightings[i] : nullptr;
        // A row the history could not record may be new: it goes out.
        if (newOnly && sighting != nullptr && !sighting->New) {
            continue;
        }
        OutputRow row;
        row.Number = static_cast<std::int64_t>(i + 1);
        row.Keyword = keyword;
        row.Title = TextToUtf8(rows[i].Cells[static_cast<std::size_t>(ResultColumn::Title)]);
        row.Link = TextToUtf8(rows[i].Cells[static_cast<std::size_t>(ResultColumn::Link)]);
        row.Page = rows[i].Page;
        if (sighting != nullptr) {
            row.FirstSeen = sighting->FirstSeen;
        }
        out.push_back(std::move(row));
    }
}

// Tells where `domain` ranks among the rows of `keyword`, on `err` and in the history; false when
// the history could not keep it.
bool ReportRank(const std::string& keyword, const std::string& domain,
                const std::vector<HeadlessControls::Row>& rows, std::optional<search::ResultHistory>& history,
                std::ostream& err) {
    std::vector<std::string> links;
    for (const HeadlessControls::Row& row : rows) {
        links.push_back(TextToUtf8(row.Cells[static_cast<std::size_t>(ResultColumn::Link)]));
    }
    const std::optional<std::int64_t> position = BestPosition(links, domain);
    err << RankLine(keyword, domain, position, links.size()) << '\n' << std::flush;
    if (!history) {
        return true;
    }
    if (const std::string error =
            history->RecordRank(keyword, position, static_cast<std::int64_t>(links.size()));
        !error.empty()) {
        err << kProgramName << ": cannot record the rank of \"" << keyword << "\" in the history: " << error
            << '\n';
        return false;
    }
    return true;
}

// The history file, ready for this run; none without --history, or after a message when it cannot
// be used.
std::optional<search::ResultHistory> OpenHistory(const CommandLineOptions& options,
                                                 const std::vector<std::string>& arguments, std::ostream& err,
                                                 bool& refused) {
    refused = false;
    if (!options.HistoryFile) {
        return std::nullopt;
    }
    // As with the program's other files, a link that another user planted is not followed.
    const std::optional<std::filesystem::path> file =
        platform::files::OwnFileBehind(std::filesystem::path(*options.HistoryFile));
    search::ResultHistory::Opened opened =
        file ? search::ResultHistory::Open(*file)
             : search::ResultHistory::Opened{std::nullopt, platform::files::ForeignLinkError().message()};
    std::string error = std::move(opened.Error);
    if (opened.History) {
        error = opened.History->BeginRun(ArgumentsAsJson(arguments), options.RankDomain);
    }
    if (!error.empty()) {
        err << kProgramName << ": cannot use the history " << *options.HistoryFile << ": " << error << '\n';
        refused = true;
        return std::nullopt;
    }
    return std::move(opened.History);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, const CommandLineContext& context) {
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (parsed.What == ParsedCommandLine::Kind::Help) {
        context.Out << UsageText() << std::flush;
        return kExitDone;
    }
    if (parsed.What == ParsedCommandLine::Kind::Bad) {
        context.Err << kProgramName << ": " << parsed.Error << '\n' << ShortUsageText() << std::flush;
        return kExitBadArguments;
    }
    const CommandLineOptions& options = parsed.Options;
    const std::vector<std::string> keywords = Keywords(options, context.Err);
    if (keywords.empty()) {
        return kExitBadArguments;
    }
    bool historyRefused = false;
    std::optional<search::ResultHistory> history =
        OpenHistory(options, arguments, context.Err, historyRefused);
    if (historyRefused) {
        return kExitBadArguments;
    }
    bool historyFailed = false;
    std::optional<std::filesystem::path> settingsFolder;
    if (options.Settings) {
        settingsFolder = context.ProgramFolder;
        // The user's folder of an installed program may not be there yet.
        platform::files::CreatePrivateFolder(*settingsFolder);
    }
    // One session for the whole list, as one window would run it: the cookies and the pause carry on.
    search::ServiceSession session;
    if (settingsFolder) {
        session.KeepCookiesIn(*settingsFolder);
    }
    search::RunOutcome outcome;
    std::vector<OutputRow> rows;
    for (std::size_t i = 0; i < keywords.size() && context.Stop.Signal() == 0; ++i) {
        if (i != 0) {
            // The pause between pages lies between keywords too; a stop during it ends the list.
            context.Stop.Wait(session.NextPauseMilliseconds());
            if (context.Stop.Signal() != 0) {
                break;
            }
        }
        // Controls of its own for each keyword, so nothing of one search carries into the next.
        HeadlessControls controls(context.Err, context.Stop);
        if (settingsFolder) {
            search::LoadSettings(controls, *settingsFolder);
        }
        SetControls(options, keywords[i], controls);
        std::vector<std::optional<search::HistorySighting>> sightings;
        if (history) {
            // Each page lands in the history as it ends, so a run killed later keeps it.
            controls.OnPageEnded([&](const std::vector<HeadlessControls::Row>& pageRows, std::size_t first) {
                historyFailed =
                    !RecordPageRows(*history, keywords[i], pageRows, first, sightings, context.Err) ||
                    historyFailed;
            });
        }
        const search::RunOutcome keywordOutcome = search::SearchRun(controls, settingsFolder, session);
        if (keywordOutcome.NotAResultPage) {
            ReportNotAResultPage(keywordOutcome, context.Err);
        }
        NoteOutcome(outcome, keywordOutcome);
        AppendRows(keywords[i], controls.Rows(), sightings, options.NewOnly, rows);
        if (options.RankDomain) {
            historyFailed =
                !ReportRank(keywords[i], *options.RankDomain, controls.Rows(), history, context.Err) ||
                historyFailed;
        }
        // Going on after a verification would only deepen the block.
        if (keywordOutcome.VerificationAsked) {
            break;
        }
    }
    const OutputColumns columns{.Keyword = options.KeywordsFile.has_value(),
                                .FirstSeen = history.has_value()};
    const std::string bytes = options.Json ? RowsAsJsonLines(rows, columns) : RowsAsCsv(rows, columns);
    const bool written = WriteRows(bytes, options.OutputFile, context);
    const int signal = context.Stop.Signal();
    if (history) {
        if (const std::string error = history->EndRun(OutcomeText(written, historyFailed, outcome, signal));
            !error.empty()) {
            context.Err << kProgramName << ": cannot record the end of the run in the history: " << error
                        << '\n';
            historyFailed = true;
        }
    }
    // A history that missed rows fails the run as a failed page does: the next --new-only run would
    // offer them again.
    search::RunOutcome ending = outcome;
    ending.PageFailed = ending.PageFailed || historyFailed;
    return ExitStatus(written, ending, signal);
}

}  // namespace app
