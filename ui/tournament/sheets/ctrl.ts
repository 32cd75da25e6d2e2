// The Sheets dialog's state: the open tab and the choices of the push/fold
// and opens tabs. The figures come from the core through SheetsApi; the
// hero's situation and the final table are read once, when the sheets open
// (the table stands still while a dialog is open).
import type { EngineTournament } from '../api';
import { SheetsApi, type FinalTableRow, type Situation } from './api';
import { firstTab, initialPlayers, sheetTabs, type Tab, type TabId } from './model';

export class SheetsCtrl {
  readonly situation: Situation | null;
  readonly finalTable: FinalTableRow[] | null;
  readonly tabs: Tab[];
  tab: TabId;
  pushAnte = 1; // BB of antes in the push/fold table
  opensPlayers: number;
  opensDepth = 40;
  opensAnte = 1;
  opensRow = 0;

  constructor(readonly api: SheetsApi, game: EngineTournament | null, private readonly redraw: () => void) {
    const playing = game && game.view.phase === 'playing' ? game : null;
    this.situation = playing ? api.situation(playing.handle) : null;
    this.finalTable = playing ? api.finalTable(playing.handle) : null;
    this.tabs = sheetTabs(this.situation !== null);
    this.tab = firstTab(this.situation !== null);
    const seated = playing ? playing.view.seats.filter((s) => s !== null).length : null;
    this.opensPlayers = initialPlayers(this.situation?.players ?? null, seated);
  }

  show = (tab: TabId): void => {
    this.tab = tab;
    this.redraw();
  };

  setPushAnte = (ante: number): void => {
    this.pushAnte = ante;
    this.redraw();
  };

  setOpens = (patch: { players?: number; depth?: number; ante?: number }): void => {
    this.opensPlayers = patch.players ?? this.opensPlayers;
    this.opensDepth = patch.depth ?? this.opensDepth;
    this.opensAnte = patch.ante ?? this.opensAnte;
    this.opensRow = 0;
    this.redraw();
  };

  pickRow = (row: number): void => {
    this.opensRow = row;
    this.redraw();
  };
}
