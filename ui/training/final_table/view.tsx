// The Final table tab: its frame (title, reference payouts, the choice of
// view, the model note), the live ICM push/fold calculator and the report of
// the player's ICM leaks; the explorer is in explorer.tsx, the practice in
// practice.tsx.
import { oneDecimal, ordinal, pct1, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { RangeGrid } from '../../shared/range_grid/range_grid';
import { weightFreqs } from '../../shared/range_grid/grid_model';
import type { GridAction } from '../../shared/range_grid/actions';
import type { AnteKind, LogSource } from './api';
import type { FinalTableCtrl, FinalTableView } from './ctrl';
import { Explorer } from './explorer';
import { missingLibraryText, PracticeTable, PracticeView } from './practice';
import './final_table.css';

const tx = (p: readonly [string, string]) => t(p[0], p[1]);

export const FAMILY_LABELS: Record<string, [string, string]> = {
  open: ['Ouverture (premier à entrer)', 'Open (first in)'],
  push: ['Tapis en premier (push/fold)', 'Shove first in (push/fold)'],
  call: ['Payer un tapis', 'Calling a shove'],
  vsRaise: ['Face à une relance', 'Facing a raise'],
  vs3bet: ['Face à un 3-bet ou plus', 'Facing a 3-bet or more'],
  other: ['Autres spots', 'Other spots'],
};

export const DIR_LABELS: Record<string, [string, string]> = {
  large: ['trop large (tu joues, l’ICM se couche)', 'too loose (you play, ICM folds)'],
  serre: ['trop serré (tu te couches, l’ICM joue)', 'too tight (you fold, ICM plays)'],
  action: ['mauvaise action (relance au lieu de payer, ou l’inverse)', 'wrong action (raise instead of call, or the other way round)'],
};

const VIEWS: { id: FinalTableView; label: [string, string] }[] = [
  { id: 'explore', label: ['Explorer', 'Explore'] },
  { id: 'train', label: ['S’entraîner', 'Train'] },
  { id: 'calc', label: ['Push/fold ICM de ma table', 'ICM push/fold for my table'] },
  { id: 'leaks', label: ['Mes fuites ICM', 'My ICM leaks'] },
];

const ANTES: { id: AnteKind; label: [string, string] }[] = [
  { id: 'bb', label: ['BB ante (1 BB)', 'BB ante (1 BB)'] },
  { id: 'classic', label: ['classique (12,5 %)', 'classic (12.5%)'] },
  { id: 'none', label: ['sans', 'none'] },
];

const SOURCES: { id: LogSource; label: [string, string] }[] = [
  { id: '', label: ['Tout', 'All'] },
  { id: 'partie', label: ['En tournoi', 'In tournaments'] },
  { id: 'entrainement', label: ['Entraînement', 'Training'] },
];

const shove = (): GridAction[] => [{ kind: 'allin', label: t('Tapis', 'All-in') }];

// A one-of choice as a row of joined buttons.
function Segmented<T extends string>(p: { options: { id: T; label: [string, string] }[]; chosen: T; choose: (id: T) => void; label?: string }) {
  return (
    <div class="segmented" role="group" aria-label={p.label}>
      {p.options.map((x) => (
        <button key={x.id} class={p.chosen === x.id ? 'pressed' : ''} aria-pressed={p.chosen === x.id} onClick={() => p.choose(x.id)}>
          {tx(x.label)}
        </button>
      ))}
    </div>
  );
}

function Subtitle({ ctrl }: { ctrl: FinalTableCtrl }) {
  const payouts = ctrl.api.referencePayouts().slice(0, 6);
  const list = payouts.map((p, k) => `${ordinal(k + 1)} ${pct1(p)}`).join(' · ');
  return (
    <p class="ft-sub">
      {t(
        'Ranges préflop résolues en ICM, avec des tapis inégaux, et comparées à la solution en jetons du même arbre : l’écart, main par main, est la prime de risque. Paiements de référence (field de 100) :',
        'Preflop ranges solved with ICM, with uneven stacks, and compared with the chip solution of the same tree: the difference, hand by hand, is the risk premium. Reference payouts (field of 100):',
      )}{' '}
      {list}.
    </p>
  );
}

// What the stored solutions model, with the player counts and base stacks of
// the library as installed.
function ModelNote({ ctrl }: { ctrl: FinalTableCtrl }) {
  const lib = ctrl.library;
  if (!lib.has) return null;
  const players = lib.players.join(', ');
  const depths = lib.depths.join(', ');
  const boards = whole(40000);
  return (
    <p class="muted ft-model">
      {[
        t(
          `Modèle : mêmes tailles et mêmes règles d’arbre que les ranges en jetons (une seule taille par relance, trois joueurs au plus par pot). Tapis inégaux : tapis pour moins, isolation d’un petit tapis, pots annexes résolus exactement. Les tapis à trois sont évalués par l’ordre d’arrivée des trois mains (Monte-Carlo, ${boards} boards par triplet de classes) ; une égalité se partage à parts égales entre les ordres possibles. Un pot qui va au flop est évalué avec l’équité réalisée (même modèle qu’en jetons) : le gagnant prend le pot, les tapis derrière restent intacts. Un pot à trois avec un joueur à tapis et deux joueurs qui ont encore des jetons va à l’abattage sans mise. Grille :`,
          `Model: same sizes and same tree rules as the chip ranges (one size per raise, at most three players per pot). Uneven stacks: all-in for less, isolating a short stack, side pots solved exactly. Three-way all-ins are valued by the finishing order of the three hands (Monte Carlo, ${boards} boards per class triplet); a tie is split evenly between the possible orders. A pot that sees the flop is valued with realized equity (same model as in chips): the winner takes the pot, stacks behind stay intact. A three-way pot with one player all-in and two players who still have chips is played to showdown with no betting. Grid:`,
        ),
        players,
        t('joueurs ; tapis « normal »', 'players; “normal” stack'),
        depths,
        t(
          'BB ; tapis égaux, un gros tapis (×2) ou un petit tapis (÷2) à chaque position. Une vraie table prend la configuration calculée la plus proche, sans interpolation, et l’écart est affiché. En tête-à-tête, l’ICM est linéaire : la solution en jetons au tapis effectif est la solution ICM.',
          'BB; equal stacks, one big stack (×2) or one short stack (÷2) in each position. A real table uses the closest computed configuration, with no interpolation, and the gap is shown. Heads-up, ICM is linear: the chip solution at the effective stack is the ICM solution.',
        ),
      ].join(' ')}
    </p>
  );
}

function Calculator({ ctrl }: { ctrl: FinalTableCtrl }) {
  const r = ctrl.result;
  const sel = ctrl.selected();
  const s = ctrl.selection;
  const colon = t(' : ', ': ');
  const caption = !r
    ? ''
    : s.kind === 'push'
      ? `${r.names[s.player]}${colon}${t('tapis en premier', 'shove first in')}`
      : `${r.names[s.caller]}${colon}${t(`call du tapis de ${r.names[s.shover]}`, `call the shove from ${r.names[s.shover]}`)}`;
  return (
    <div class="ft-calc">
      <form
        class="ft-fields"
        onSubmit={(e) => {
          e.preventDefault();
          ctrl.calculate();
        }}
      >
        <label>
          {t('Tapis (BB, ordre de parole, la BB en dernier)', 'Stacks (BB, action order, BB last)')}
          <input name="stacks" value={ctrl.stacks} onInput={(e) => ctrl.setField('stacks', e.currentTarget.value)} />
        </label>
        <label>
          {t('Paiements restants (1er, 2e, …)', 'Remaining payouts (1st, 2nd, …)')}
          <input name="payouts" value={ctrl.payouts} onInput={(e) => ctrl.setField('payouts', e.currentTarget.value)} />
        </label>
        <label>
          Ante
          <select name="ante" value={ctrl.ante} onChange={(e) => ctrl.setAnte(e.currentTarget.value as AnteKind)}>
            {ANTES.map((a) => (
              <option key={a.id} value={a.id}>
                {tx(a.label)}
              </option>
            ))}
          </select>
        </label>
        <button type="submit" class="primary">
          {t('Calculer', 'Calculate')}
        </button>
      </form>
      {ctrl.message && (
        <p class="ft-error" role="alert">
          {t(ctrl.message.fr, ctrl.message.en)}
        </p>
      )}
      {r && sel && (
        <div class="ft-result">
          <div class="ft-grid">
            <RangeGrid actions={shove()} freqs={weightFreqs(sel.weights)} cellSize={22} legend={false} ariaLabel={caption} />
            <p class="ft-caption">
              {caption}
              {t(` — ${pct1(sel.width)} des mains.`, ` — ${pct1(sel.width)} of hands.`)}
            </p>
          </div>
          <div class="ft-side">
            <table class="ft-table">
              <thead>
                <tr>
                  <th>Position</th>
                  <th>{t('Tapis', 'Stack')}</th>
                  <th>{t('Tapis en premier', 'Shove first in')}</th>
                  <th>{t('Call face au tapis de…', 'Call facing the shove from…')}</th>
                </tr>
              </thead>
              <tbody>
                {r.names.map((name, i) => (
                  <tr key={i}>
                    <td>{name}</td>
                    <td>{`${oneDecimal(r.stacks[i])} BB`}</td>
                    <td>
                      {i < r.names.length - 1 ? (
                        <button
                          class={s.kind === 'push' && s.player === i ? 'pressed' : ''}
                          aria-pressed={s.kind === 'push' && s.player === i}
                          onClick={() => ctrl.select({ kind: 'push', player: i })}
                        >
                          {pct1(r.pushWidth?.[i] ?? 0)}
                        </button>
                      ) : (
                        '—'
                      )}
                    </td>
                    <td class="ft-calls">
                      {r.names.slice(0, i).map((shover, j) => {
                        const on = s.kind === 'call' && s.shover === j && s.caller === i;
                        return (
                          <button key={j} class={on ? 'pressed' : ''} aria-pressed={on} onClick={() => ctrl.select({ kind: 'call', shover: j, caller: i })}>
                            {`${shover} ${pct1(r.callWidth?.[j]?.[i] ?? 0)}`}
                          </button>
                        );
                      })}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
            <p class="muted ft-foot">
              {t(
                `Exploitabilité : ${r.exploitText} du prize pool restant (${r.iters} itérations, ${Math.round(r.ms ?? 0)} ms).`,
                `Exploitability: ${r.exploitText} of the remaining prize pool (${r.iters} iterations, ${Math.round(r.ms ?? 0)} ms).`,
              )}
            </p>
            <p class="muted ft-foot">
              {t(
                'Bulle comprise : moins de places payées que de joueurs, c’est l’ICM de la bulle. Équilibre calculé en direct (push/fold : chacun se couche ou part à tapis ; le premier qui paye ferme le coup).',
                'Bubble included: fewer paid places than players means bubble ICM. Equilibrium computed live (push/fold: everyone either folds or shoves; the first caller closes the action).',
              )}
            </p>
          </div>
        </div>
      )}
    </div>
  );
}

const bb1 = (x: number) => oneDecimal(x);

function Leaks({ ctrl }: { ctrl: FinalTableCtrl }) {
  const s = ctrl.leaks;
  if (!s) return null;
  const dueNow = s.due.length;
  return (
    <div class="ft-leaks">
      <Segmented options={SOURCES} chosen={ctrl.source} choose={(id) => ctrl.setSource(id)} label={t('Filtre', 'Filter')} />
      <p class="ft-summary">
        {t(
          `${s.total} décisions de table finale jugées · ${s.errors} erreurs · ${bb1(s.lossBB)} BB équivalents perdus`,
          `${s.total} final table decisions judged · ${s.errors} mistakes · ${bb1(s.lossBB)} equivalent BB lost`,
        )}
        {s.traps > 0 && t(` · ${s.traps} pièges ICM (bonne réponse en jetons)`, ` · ${s.traps} ICM traps (right answer in chips)`)}
      </p>
      <p>
        {t(
          `Révision espacée : ${s.reviews} main(s) à revoir, dont ${dueNow} maintenant (elles passent en premier dans « S’entraîner »).`,
          `Spaced review: ${s.reviews} hand(s) to review, of which ${dueNow} now (they come first in “Train”).`,
        )}
      </p>
      {s.lines.length === 0 ? (
        <p class="muted ft-empty">
          {t(
            'Aucune fuite ICM relevée pour l’instant. Les décisions de table finale du coach et de l’entraînement s’ajoutent ici.',
            'No ICM leak spotted yet. Final table decisions from the coach and from training are added here.',
          )}
        </p>
      ) : (
        <table class="ft-table ft-leak-table">
          <thead>
            <tr>
              <th>Spot</th>
              <th>{t('Sens de l’erreur', 'Direction of the mistake')}</th>
              <th>{t('Erreurs', 'Mistakes')}</th>
              <th>{t('BB équivalents perdus', 'Equivalent BB lost')}</th>
              <th>{t('Pire exemple', 'Worst example')}</th>
            </tr>
          </thead>
          <tbody>
            {s.lines.map((l, k) => (
              <tr key={k}>
                <td>{tx(FAMILY_LABELS[l.family] ?? FAMILY_LABELS.other)}</td>
                <td>
                  {tx(DIR_LABELS[l.dir] ?? DIR_LABELS.action)}
                  {l.traps > 0 && t(` · ${l.traps} piège(s) ICM`, ` · ${l.traps} ICM trap(s)`)}
                </td>
                <td>{t(`${l.errors} sur ${l.n}`, `${l.errors} out of ${l.n}`)}</td>
                <td>{bb1(l.lossBB)}</td>
                <td>{`${l.example.hand} · ${l.example.label} (−${bb1(l.example.lossBB)})`}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <p class="muted ft-foot">
        {t(
          '« Trop large » : tu as joué une main que l’ICM couche (souvent un call de tapis trop léger, la fuite ICM la plus chère). « Trop serré » : l’inverse. Les pertes sont en BB au prorata des jetons de la table.',
          '“Too loose”: you played a hand that ICM folds (often a call of a shove that is too light, the most expensive ICM leak). “Too tight”: the opposite. Losses are in BB pro rata to the table\'s chips.',
        )}
      </p>
    </div>
  );
}

export function FinalTablePage({ ctrl }: { ctrl: FinalTableCtrl | null }) {
  return (
    <div class="tab-page final-table">
      <h1>{t('Table finale (ICM)', 'Final table (ICM)')}</h1>
      {!ctrl ? (
        <p class="muted">{t('Le moteur n’est pas disponible : cet onglet ne peut pas calculer.', 'The engine is not available: this tab cannot compute.')}</p>
      ) : (
        <>
          <Subtitle ctrl={ctrl} />
          <Segmented options={VIEWS} chosen={ctrl.view} choose={(id) => ctrl.show(id)} />
          {(ctrl.view === 'explore' || ctrl.view === 'train') && !ctrl.library.has ? (
            <p class="ft-error ft-no-library" role="alert">
              {missingLibraryText()}
            </p>
          ) : ctrl.view === 'explore' ? (
            <Explorer ctrl={ctrl} />
          ) : ctrl.view === 'train' ? (
            <PracticeView ctrl={ctrl} />
          ) : ctrl.view === 'calc' ? (
            <Calculator ctrl={ctrl} />
          ) : (
            <Leaks ctrl={ctrl} />
          )}
          {ctrl.view === 'train' && ctrl.library.has && ctrl.seated && <PracticeTable ctrl={ctrl} />}
          <ModelNote ctrl={ctrl} />
        </>
      )}
    </div>
  );
}
