// What the player played versus what the solver would have played with the
// same hands: one bar per category, filled to the player's share, with a
// marker at the solver's.
import { pct } from '../../app/format';
import { t } from '../../app/i18n';
import { CAT_COLOURS, CATS, tt, type FreqBar } from './api';

// Categories where either share exceeds half a percent.
export const shownBars = (bars: FreqBar[]) => bars.filter((b) => b.mine > 0.005 || b.solver > 0.005);

export function FreqBars({ bars }: { bars: FreqBar[] }) {
  return (
    <div class="freq-bars">
      {shownBars(bars).map((b) => {
        const colour = CAT_COLOURS[CATS.indexOf(b.cat)];
        return (
          <div key={b.cat} class="freq-bar" data-cat={b.cat}>
            <span class="fb-label">{tt(b.label)}</span>
            <span class="fb-track">
              <span class="fb-fill" style={{ width: `${100 * Math.min(1, b.mine)}%`, background: colour }} />
              <span class="fb-marker" style={{ left: `${100 * Math.min(1, b.solver)}%` }} title={t(`Solveur ${pct(b.solver)}`, `Solver ${pct(b.solver)}`)} />
            </span>
            <span class="fb-figs">{pct(b.mine)} / {pct(b.solver)}</span>
          </div>
        );
      })}
    </div>
  );
}
