#pragma once

// Enumerations of the maker's back-end library that the channel state model and its log
// records use. Only the values are fixed; the names are this stand-in's own.

// Timecode type of a clip.
enum OrloTcType
{
    OrloTcUnknown = 0,
    OrloTcInternal = 1,
    OrloTcGeneric = 2,
    OrloTcLtc = 3,
    OrloTcVitc = 4,
    OrloTcVitc2 = 5,
    OrloTcVtrtc = 6,
    OrloTcDvitc = 7,
    OrloTcDvitc2 = 8,
    OrloTcDltc = 9,
    OrloTcFilmData = 10,
    OrloTcFilmData2 = 11,
    OrloTcFilmProdData = 12,
    OrloTcFilmProdData2 = 13,
    OrloTcFilmGeneric = 14,
    OrloTcAFilmData = 15,
    OrloTcAFilmData2 = 16,
    OrloTcAFilmProdData = 17,
    OrloTcAFilmProdData2 = 18,
    OrloTcInternalTimeOfDay = 19,
    OrloTcTimeOfDay = 20,
    OrloTcEdgeCode = 21,
    OrloTcVirtual = 22
};

// Type of a record handed to OrloLog::Log.
enum OrloLogType
{
    OrloLogError = 64
};
