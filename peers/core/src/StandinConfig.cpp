/*
 * Chooses between a window's normal and alternative title by the argument given.
 */
#include "standin/StandinConfig.h"

#include "devices/NameCase.h"

namespace standin {

const std::string& StandinConfig::TitleFor(std::string_view argument) const
{
    // An empty altTitleArg means no alternative; without this test an empty argument would match
    // it.
    if (!altTitleArg.empty() && unit::EqualsNoCase(argument, altTitleArg))
        return altTitle;
    return title;
}

}  // namespace standin
