// What the player played versus what the solver would have played with the
// same hands: one bar per category, filled to the player's share in the
// category's colour, with a marker at the solver's share.
import { tt, type FreqBar } from './api';

// `bars` holds the categories where either share exceeds half a percent.
export function FreqBars({ bars }: { bars: FreqBar[] }) {
  return (
    <div class="freq-bars">
      {bars.map((b) => (
        <div key={b.cat} class="freq-bar" data-cat={b.cat}>
          <span class="fb-label">{tt(b.label)}</span>
          <span class="fb-track">
            <span class="fb-fill" style={{ width: `${100 * Math.min(1, b.mine)}%`, background: b.colour }} />
            <span class="fb-marker" style={{ left: `${100 * Math.min(1, b.solver)}%` }} title={tt(b.tooltip)} />
          </span>
          <span class="fb-figs">{tt(b.text)}</span>
        </div>
      ))}
    </div>
  );
}
