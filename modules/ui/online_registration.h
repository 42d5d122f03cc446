#pragma once
// Connects the online functions at start-up: the download routine of the
// engine's GlobalDownload, and the renewal of the stored login before the
// main window writes the settings.

void OnlineAnmelden();
