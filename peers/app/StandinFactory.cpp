/*
 * Maps the role in the configuration to a newly allocated frame, which has no window until
 * CreateStandin is called on it.
 */
#include "StandinFactory.h"

#include "MediaStandin.h"
#include "NavigationStandin.h"
#include "PhoneLinkStandin.h"
#include "PopupStandin.h"
#include "RecorderStandin.h"
#include "TripStandin.h"
#include "VoiceStandin.h"
#include "WaveSoundStandin.h"

using standin::StandinRole;

// The frame copies config but keeps labels by reference, so the caller's labels must live longer
// than the frame.
StandinFrame* StandinFactory::Create(const standin::StandinConfig& config, std::string title,
                                     standin::CommandArgs args, const standin::MessageLabels& labels)
{
    switch (config.role) {
    case StandinRole::Media:
        return new MediaStandin(config, std::move(title), std::move(args), labels);
    case StandinRole::Navigation:
        return new NavigationStandin(config, std::move(title), std::move(args), labels);
    case StandinRole::Popup:
        return new PopupStandin(config, std::move(title), std::move(args), labels);
    case StandinRole::Voice:
        return new VoiceStandin(config, std::move(title), std::move(args), labels);
    case StandinRole::PhoneLink:
        return new PhoneLinkStandin(config, std::move(title), std::move(args), labels);
    case StandinRole::Trip:
        return new TripStandin(config, std::move(title), std::move(args), labels);
    case StandinRole::WaveSound:
        return new WaveSoundStandin(config, std::move(title), std::move(args), labels);
    // Recorder shares the last return with any role value that has no case above. A role added
    // without its own case therefore still gets a frame, one that just shows and logs what it
    // receives.
    case StandinRole::Recorder:
        break;
    }
    return new RecorderStandin(config, std::move(title), std::move(args), labels);
}
