// Built into the e2e page only: a stand-in tournament so the browser tests can
// enter and leave a game before the tournament engine exists.
import { fakeFactory } from '../app/test_tournament';
import { registerTournaments } from '../app/tournament';

registerTournaments(fakeFactory);
